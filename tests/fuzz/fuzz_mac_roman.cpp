// Mac OS Roman, the recording file's character set: the input's bytes read as Mac OS Roman must
// write back to the same bytes, and the input read as text must write to bytes that read back to
// that text when it writes at all.
#include <cstddef>
#include <cstdint>

#include "FuzzApplication.h"
#include "FuzzInput.h"
#include "platform/text/MacRoman.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  FuzzApplication::init(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const QString decoded = MacRoman::decode(bytes);
  const auto again = MacRoman::encode(decoded);
  if (!again || *again != bytes) qFatal("Mac OS Roman bytes do not write back to themselves");

  const QString text = FuzzInput(data, size).restText();
  if (const auto encoded = MacRoman::encode(text)) {
    if (MacRoman::decode(*encoded) != text) qFatal("written text does not read back");
  }
  return 0;
}
