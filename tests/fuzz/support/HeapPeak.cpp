/*
 * Hooks on the sanitizer's allocator keep a balance of live bytes and its maximum in process-wide
 * atomics, which a new HeapPeak resets and its destructor stops updating.
 */
#include "HeapPeak.h"

#include <sanitizer/allocator_interface.h>

#include <algorithm>
#include <atomic>

namespace {

// What the hooks add up: live bytes relative to the start, and the highest value they reached.
std::atomic<bool> counting{false};
std::atomic<long long> live{0};
std::atomic<long long> peak{0};

void onMalloc(const volatile void*, size_t size) {
  if (!counting.load(std::memory_order_relaxed)) return;
  const long long now = live.fetch_add(static_cast<long long>(size)) + static_cast<long long>(size);
  long long high = peak.load(std::memory_order_relaxed);
  // A failed exchange reloads high, so the loop ends when this value is stored or another thread's
  // is at least as high.
  while (now > high && !peak.compare_exchange_weak(high, now)) {
  }
}

void onFree(const volatile void* pointer) {
  if (!counting.load(std::memory_order_relaxed) || !pointer || !__sanitizer_get_ownership(pointer))
    return;
  // Freed blocks from before the start are subtracted too, so live can go negative.
  live.fetch_sub(static_cast<long long>(__sanitizer_get_allocated_size(pointer)));
}

}  // namespace

HeapPeak::HeapPeak() {
  static const bool installed = __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree) != 0;
  (void)installed;
  live = 0;
  peak = 0;
  counting = true;
}

HeapPeak::~HeapPeak() { counting = false; }

std::size_t HeapPeak::bytes() const { return static_cast<std::size_t>(std::max(0LL, peak.load())); }
