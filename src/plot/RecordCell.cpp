#include "plot/RecordCell.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "ext/Dates.h"
#include "platform/text/MacRoman.h"
#include "plot/LeadingNumber.h"

namespace {

template <typename View>
View withoutSpaces(View view) {
  qsizetype start = 0, end = view.size();
  while (start < end && view[start] == ' ') ++start;
  while (end > start && view[end - 1] == ' ') --end;
  return view.sliced(start, end - start);
}

}  // namespace

RecordCell RecordCell::fromMacRoman(QByteArrayView bytes) {
  RecordCell cell;
  cell.m_bytes = bytes;
  cell.m_macRoman = true;
  return cell;
}

QList<RecordCell> RecordCell::cellsOf(const QStringList& record, qsizetype fields) {
  QList<RecordCell> cells;
  const qsizetype n = std::min(record.size(), std::max<qsizetype>(fields, 0));
  cells.reserve(n);
  for (qsizetype i = 0; i < n; ++i) cells.append(RecordCell(record.at(i)));
  return cells;
}

RecordCell RecordCell::trimmed() const {
  return m_macRoman ? fromMacRoman(withoutSpaces(m_bytes)) : RecordCell(withoutSpaces(m_text));
}

bool RecordCell::contains(QLatin1Char c) const {
  // Mac OS Roman's lower half is ASCII.
  return m_macRoman ? m_bytes.contains(c.toLatin1()) : m_text.contains(QChar(c));
}

double RecordCell::number() const {
  return m_macRoman ? PlotNumbers::leadingNumber(m_bytes) : PlotNumbers::leadingNumber(m_text);
}

QString RecordCell::piece(qsizetype from, qsizetype length) const {
  if (!m_macRoman) return m_text.sliced(from, length).toString();
  const QByteArrayView bytes = m_bytes.sliced(from, length);
  return MacRoman::decode(QByteArray::fromRawData(bytes.data(), bytes.size()));
}

QString RecordCell::toString() const { return piece(0, size()); }

namespace {

// No date's text holds a control character other than white space, nor as many of one character
// other than white space in a row: a text cut after such a character, or in the middle of such a
// run, holds each of its dates whole on one side, with the same neighbours.
constexpr qsizetype kRun = 64;

template <typename Char>
bool breaksDates(Char c) {
  const unsigned u = static_cast<unsigned char>(c);
  return (u < 0x20 && !(u >= '\t' && u <= '\r')) || u == 0x7F;
}

bool breaksDates(QChar c) { return c.unicode() <= 0x7F && breaksDates(char(c.unicode())); }

// White space, Mac OS Roman's no-break space (0xCA) included: a date may hold a run of it.
bool isBlank(char c) {
  const unsigned u = static_cast<unsigned char>(c);
  return u == ' ' || (u >= '\t' && u <= '\r') || u == 0xCA;
}

bool isBlank(QChar c) { return c.isSpace(); }

// Whether the text is one character repeated: it then holds no date, and a long run of one
// character is searched no longer than it takes to look at it.
template <typename View>
bool isOneCharacter(View view) {
  // Each character equals the one after it.
  const std::size_t shifted = std::size_t(view.size() - 1) * sizeof(view[0]);
  return view.size() < 2 || std::memcmp(view.data(), view.data() + 1, shifted) == 0;
}

// Where the piece of `view` beginning at `from` ends, where the next one begins, and whether the
// cut is clean; the end no further than kDatePiece on.
struct Cut {
  qsizetype end;
  qsizetype next;
  bool clean;
};

template <typename View>
Cut cutAfter(View view, qsizetype from) {
  const qsizetype end = from + RecordCell::kDatePiece;
  const qsizetype earliest = end - RecordCell::kDateOverlap;
  for (qsizetype i = end - 1; i >= earliest; --i)
    if (breaksDates(view[i])) return {i + 1, i, true};
  qsizetype run = 0;
  for (qsizetype i = earliest; i < end; ++i) {
    run = i > earliest && view[i] == view[i - 1] ? run + 1 : 1;
    if (run == 2 * kRun && !isBlank(view[i])) return {i - kRun + 1, i - kRun + 1, true};
  }
  // Nothing cuts cleanly: the pieces overlap by far more than any date is long, so a date across
  // the cut stands whole in the next piece.
  qsizetype cut = end;
  if constexpr (std::is_same_v<View, QStringView>)
    if (view[cut].isLowSurrogate()) --cut;
  return {cut, cut - RecordCell::kDateOverlap, false};
}

}  // namespace

std::optional<QDateTime> RecordCell::date(const QString& pattern) const {
  // A pattern must fit the whole text; only free-text detection can look at a part.
  if (!pattern.isEmpty() || size() <= kDatePiece)
    return KTStrLib::dateFromStringFormat(toString(), pattern);
  const auto dateIn = [this](qsizetype from, qsizetype length) -> std::optional<QDateTime> {
    if (m_macRoman ? isOneCharacter(m_bytes.sliced(from, length))
                   : isOneCharacter(m_text.sliced(from, length)))
      return std::nullopt;
    return KTStrLib::dateFromStringFormat(piece(from, length), QString());
  };
  for (qsizetype from = 0;;) {
    const Cut cut = size() - from <= kDatePiece ? Cut{size(), size(), true}
                    : m_macRoman                ? cutAfter(m_bytes, from)
                                                : cutAfter(m_text, from);
    std::optional<QDateTime> found = dateIn(from, cut.end - from);
    // Behind an unclean cut the first date may be one cut short. It is kept when the piece
    // without the last half of its overlap with the next holds a date too: the first one then
    // ends far before the cut. Otherwise the next piece holds it whole.
    if (found && !cut.clean && !dateIn(from, cut.end - from - kDateOverlap / 2)) found.reset();
    if (found) return found;
    if (cut.end == size()) return std::nullopt;
    from = cut.next;
  }
}
