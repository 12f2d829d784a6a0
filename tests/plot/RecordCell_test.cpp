#include "plot/RecordCell.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include "ext/Dates.h"

namespace {

// The cell of the text, as UTF-16 and as Mac OS Roman bytes.
struct BothKinds {
  explicit BothKinds(const QByteArray& ascii) : bytes(ascii), text(QString::fromLatin1(ascii)) {}
  QByteArray bytes;
  QString text;
  RecordCell ofText() const { return RecordCell(text); }
  RecordCell ofBytes() const { return RecordCell::fromMacRoman(bytes); }
};

TEST(RecordCell, TrimmedOfSpacesAndReadAsANumber) {
  const struct {
    QByteArray cell, trimmed;
    double number;
  } cases[] = {
      {"  21.5 \t ", "21.5 \t", 21.5},
      {"   ", "", 0},
      {"", "", 0},
      {"\t-3e2x", "\t-3e2x", -300},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cell.toStdString());
    const BothKinds cell(c.cell);
    for (const RecordCell& kind : {cell.ofText(), cell.ofBytes()}) {
      EXPECT_EQ(kind.trimmed().toString(), QString::fromLatin1(c.trimmed));
      EXPECT_EQ(kind.trimmed().isEmpty(), c.trimmed.isEmpty());
      EXPECT_DOUBLE_EQ(kind.number(), c.number);
    }
  }
  EXPECT_EQ(RecordCell::fromMacRoman("\xA5").toString(), QString(u'\u2022'));  // Mac OS Roman
}

// A cell far longer than a piece of the date search, a date standing at `at` in `filler`.
QByteArray longCellWithDate(const QByteArray& filler, qsizetype at, const QByteArray& date) {
  QByteArray cell;
  while (cell.size() < 3 * RecordCell::kDatePiece) cell += filler;
  if (at >= 0) cell.replace(at, date.size(), date);
  return cell;
}

TEST(RecordCell, ADateStandsAnywhereInALongCell) {
  const QByteArray time = "6/4/19 1:45:10 PM";
  // Its parts apart by a run of white space far longer than a clean cut's run.
  const QByteArray spread = "Jan" + QByteArray(300, '\t') + "5, 2019";
  constexpr qsizetype kAcrossFirstCut = RecordCell::kDatePiece - 8;
  const struct {
    QByteArray filler;
    qsizetype at;
    QByteArray date;
  } cases[] = {
      {"x", 3 * RecordCell::kDatePiece - 40, time},  // in the last piece
      {"x", kAcrossFirstCut, time},                  // across a cut in a run of one character
      {QByteArray(1, '\0'), kAcrossFirstCut, time},  // across a cut after a control character
      {"ab", kAcrossFirstCut, time},                 // no clean cut: in the overlap of two pieces
      {"ab", RecordCell::kDatePiece - 150, spread},  // a run of white space is no clean cut
      {"x", 5, time},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.filler.toHex().toStdString() << " at " << c.at);
    const std::optional<QDateTime> expected = KTStrLib::dateFromStringFormat(c.date, "");
    ASSERT_TRUE(expected);
    const BothKinds cell(longCellWithDate(c.filler, c.at, " " + c.date + " "));
    EXPECT_EQ(cell.ofBytes().date(""), expected);
    EXPECT_EQ(cell.ofText().date(""), expected);
  }
  EXPECT_FALSE(BothKinds(longCellWithDate("7", -1, "")).ofBytes().date(""));
}

}  // namespace
