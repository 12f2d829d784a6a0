#pragma once

#include <cstddef>

// The most heap memory a stretch of a fuzz program held beyond what it held when the stretch
// began, counted through the sanitizer's allocation hooks (a VORN_FUZZ build always has them).
class HeapPeak {
 public:
  // Starts counting; one stretch at a time.
  HeapPeak();
  ~HeapPeak();
  HeapPeak(const HeapPeak&) = delete;
  HeapPeak& operator=(const HeapPeak&) = delete;

  // Bytes above the start at the highest point so far.
  std::size_t bytes() const;
};
