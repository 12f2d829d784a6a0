#pragma once

#include "FuzzApplication.h"
#include "FuzzInput.h"

// What a fuzz program is made of. Each program defines kFuzzProgram; the entry points that
// libFuzzer calls (FuzzProgram.cpp) make the program's Qt application, set the program up once,
// and hand it every input.
struct FuzzProgram {
  using Run = void (*)(FuzzInput& input);
  using SetUp = void (*)();

  constexpr explicit FuzzProgram(Run run, SetUp setUp = nullptr,
                                 FuzzApplication::Kind kind = FuzzApplication::Kind::Core)
      : run(run), setUp(setUp), kind(kind) {}

  Run run;      // one input
  SetUp setUp;  // once, after the application is made; none when nothing needs it
  FuzzApplication::Kind kind;
};

extern const FuzzProgram kFuzzProgram;
