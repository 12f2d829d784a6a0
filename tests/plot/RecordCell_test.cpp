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
  const QByteArray date = "6/4/19 1:45:10 PM";
  const std::optional<QDateTime> expected = KTStrLib::dateFromStringFormat(date, "");
  ASSERT_TRUE(expected);
  constexpr qsizetype kAcrossFirstCut = RecordCell::kDatePiece - 8;
  const struct {
    QByteArray filler;
    qsizetype at;
  } cases[] = {
      {"x", 3 * RecordCell::kDatePiece - 40},  // in the last piece
      {"x", kAcrossFirstCut},                  // across a cut in a run of one character
      {QByteArray(1, '\0'), kAcrossFirstCut},  // across a cut after a control character
      {"ab", kAcrossFirstCut},                 // no clean cut: in the overlap of two pieces
      {"x", 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.filler.toHex().toStdString() << " at " << c.at);
    const BothKinds cell(longCellWithDate(c.filler, c.at, " " + date + " "));
    EXPECT_EQ(cell.ofBytes().date(""), expected);
    EXPECT_EQ(cell.ofText().date(""), expected);
  }
  EXPECT_FALSE(BothKinds(longCellWithDate("7", -1, "")).ofBytes().date(""));
}

}  // namespace
