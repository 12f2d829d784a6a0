/*
 * Connects libFuzzer's entry points to kFuzzProgram; Qt comes up before setUp runs, and each input
 * gets a fresh cursor.
 */
#include "FuzzProgram.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  FuzzApplication::init(argc, argv, kFuzzProgram.kind);
  if (kFuzzProgram.setUp) kFuzzProgram.setUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  kFuzzProgram.run(input);
  return 0;
}
