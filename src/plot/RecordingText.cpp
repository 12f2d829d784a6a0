#include "plot/RecordingText.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "ext/Files.h"
#include "platform/text/MacRoman.h"
#include "recording/RecordingFormat.h"

namespace {

// Far beyond a year of readings every five seconds; a larger file is not a recording.
constexpr qint64 kMaxFileSize = qint64(1) << 30;

// Each byte's character, case-folded as a case-insensitive text search compares it.
std::array<char16_t, 256> foldedCharacters() {
  QByteArray all(256, Qt::Uninitialized);
  for (int b = 0; b < 256; ++b) all[b] = static_cast<char>(b);
  const QString decoded = MacRoman::decode(all);
  std::array<char16_t, 256> folded{};
  for (int b = 0; b < 256; ++b) folded[b] = decoded.at(b).toCaseFolded().unicode();
  return folded;
}

bool isTagCharacter(char c) {
  return c == ' ' || c == ',' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         (c >= '0' && c <= '9');
}

}  // namespace

RecordingText RecordingText::fromFile(const QString& path) {
  // A device or a FIFO picked in the open panel would read without end or block the window.
  const std::optional<QByteArray> bytes = KTStrLib::contentsOfRegularFile(path, kMaxFileSize);
  return bytes ? RecordingText(*bytes) : RecordingText();
}

QString RecordingText::lineEnding() const {
  // CR LF stands no earlier than the first CR, so a text without CR is searched once.
  const qsizetype firstCR = m_bytes.indexOf('\r');
  if (firstCR < 0) return QStringLiteral("\n");
  return m_bytes.indexOf("\r\n", firstCR) >= 0 ? QStringLiteral("\r\n") : QStringLiteral("\r");
}

QString RecordingText::text() const { return MacRoman::decode(m_bytes); }

qsizetype RecordingText::indexOfIgnoringCase(const QString& pattern, qsizetype from) const {
  const qsizetype n = m_bytes.size();
  if (pattern.isEmpty()) return from <= n ? from : -1;
  const std::array<char16_t, 256> folded = foldedCharacters();
  QString want(pattern.size(), Qt::Uninitialized);
  for (qsizetype k = 0; k < pattern.size(); ++k) want[k] = pattern.at(k).toCaseFolded();
  std::array<bool, 256> opens{};
  for (int b = 0; b < 256; ++b) opens[b] = folded[b] == want.at(0).unicode();
  const auto* data = reinterpret_cast<const unsigned char*>(m_bytes.constData());
  const qsizetype last = n - pattern.size();
  for (qsizetype i = from; i <= last; ++i) {
    if (!opens[data[i]]) continue;
    qsizetype k = 1;
    while (k < pattern.size() && folded[data[i + k]] == want.at(k).unicode()) ++k;
    if (k == pattern.size()) return i;
  }
  return -1;
}

std::pair<qsizetype, qsizetype> RecordingText::spanBetween(const QString& bracket1,
                                                           const QString& bracket2) const {
  qsizetype pos = indexOfIgnoringCase(bracket1, 0);
  if (pos < 0) return {0, 0};
  pos += bracket1.size();
  qsizetype end = indexOfIgnoringCase(bracket2, pos);
  if (end < 0) end = m_bytes.size();
  return {pos, std::max<qsizetype>(end - pos, 0)};
}

qsizetype RecordingText::lengthBetween(const QString& bracket1, const QString& bracket2) const {
  return spanBetween(bracket1, bracket2).second;
}

QString RecordingText::textBetween(const QString& bracket1, const QString& bracket2,
                                   const QString& dflt) const {
  const auto [pos, length] = spanBetween(bracket1, bracket2);
  if (length == 0) return dflt;
  return MacRoman::decode(m_bytes.sliced(pos, length));
}

bool RecordingText::removeSeparatorTag() {
  const QByteArray kOpening(RecordingFormat::kTagOpening.data(),
                            RecordingFormat::kTagOpening.size());
  const qsizetype openingLength = kOpening.size();
  for (qsizetype pos = m_bytes.indexOf(kOpening); pos >= 0;
       pos = m_bytes.indexOf(kOpening, pos + 1)) {
    qsizetype end = pos + openingLength;
    while (end < m_bytes.size() && isTagCharacter(m_bytes.at(end))) ++end;
    if (end < m_bytes.size() && m_bytes.at(end) == RecordingFormat::kTagClosing.front()) {
      // The text before the tag (the header's start) moves up to its end, and the buffer then
      // begins after it: the lines that follow stay where they are.
      const qsizetype length = end + 1 - pos;
      char* data = m_bytes.data();
      std::memmove(data + length, data, std::size_t(pos));
      m_bytes.remove(0, length);
      return true;
    }
  }
  return false;
}
