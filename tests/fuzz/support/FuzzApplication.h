#pragma once

// The one Qt application of a fuzz program, made in LLVMFuzzerInitialize: headless, in a
// private temporary HOME and XDG folders, C locale and UTC unless the caller's environment says
// otherwise.
namespace FuzzApplication {

enum class Kind { Core, Gui };

void init(int* argc, char*** argv, Kind kind = Kind::Core);

}  // namespace FuzzApplication
