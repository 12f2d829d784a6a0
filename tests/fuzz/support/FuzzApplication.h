#pragma once

// The one Qt application of a fuzz program, made in LLVMFuzzerInitialize: headless, with HOME and
// the XDG folders in a private temporary folder, UTC and the C.UTF-8 locale unless the environment
// names others. Qt's messages are dropped (VORN_FUZZ_LOG=1 keeps them); fatal ones still abort.
namespace FuzzApplication {

enum class Kind { Core, Widgets };

void init(int* argc, char*** argv, Kind kind = Kind::Core);

}  // namespace FuzzApplication
