// The printf-like formatter with the format from the input, as the recording's number format and
// the identifiers come from outside: the first field picks the arguments, the rest is the format.
#include <QVariantList>

#include <limits>

#include "FuzzProgram.h"
#include "platform/text/Format.h"

namespace {

// Arguments of every kind the callers pass, picked by the bytes of the first field.
QVariant argument(uchar pick) {
  switch (pick % 12) {
    case 0:
      return 23.456;
    case 1:
      return -0.0;
    case 2:
      return std::numeric_limits<double>::quiet_NaN();
    case 3:
      return -std::numeric_limits<double>::infinity();
    case 4:
      return 1e308;
    case 5:
      return 42;
    case 6:
      return std::numeric_limits<qint64>::min();
    case 7:
      return std::numeric_limits<quint64>::max();
    case 8:
      return QStringLiteral("t\u00e9xt");
    case 9:
      return QString();
    case 10:
      return true;
    default:
      return -7;
  }
}

void runOne(FuzzInput& input) {
  const QByteArray picks = input.bytes();
  QVariantList args;
  for (qsizetype i = 0; i < picks.size() && i < 8; ++i) args.append(argument(uchar(picks[i])));
  const QString format = input.restText();
  Format::format(format, args);
  // The recording writes one number at a time.
  Format::format(format, {23.456});
}

}  // namespace

const FuzzProgram kFuzzProgram(runOne);
