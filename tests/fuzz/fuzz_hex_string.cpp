// Hexadecimal text as the recording header's separator codes hold it: the whole input is read as
// hexadecimal text and as a number, and as text turned into hexadecimal digits and back.
#include "FuzzProgram.h"
#include "ext/Text.h"

namespace {

void runOne(FuzzInput& input) {
  using namespace KTStrLib;
  const QString text = input.restText();
  StringFromHexString(text);
  intFromHexString(text);
  dataSeparator(text);
  const QString hex = HexStringFromString(text);
  // Each code unit reads back as its low byte; a NUL reads back as nothing.
  QString expected;
  for (QChar c : text) {
    if (c.unicode() & 0xff) expected.append(QChar(char16_t(c.unicode() & 0xff)));
  }
  if (StringFromHexString(hex) != expected) qFatal("hexadecimal text does not read back");
}

}  // namespace

const FuzzProgram kFuzzProgram(runOne);
