// Mac OS Roman, the recording file's character set: the input's bytes read as Mac OS Roman must
// write back to the same bytes, and the input read as text must write to bytes that read back to
// that text when it writes at all.
#include "FuzzProgram.h"
#include "platform/text/MacRoman.h"

namespace {

void runOne(FuzzInput& input) {
  const QByteArray bytes = input.whole();
  const QString decoded = MacRoman::decode(bytes);
  const auto again = MacRoman::encode(decoded);
  if (!again || *again != bytes) qFatal("Mac OS Roman bytes do not write back to themselves");

  const QString text = input.restText();
  if (const auto encoded = MacRoman::encode(text)) {
    if (MacRoman::decode(*encoded) != text) qFatal("written text does not read back");
  }
}

}  // namespace

const FuzzProgram kFuzzProgram(runOne);
