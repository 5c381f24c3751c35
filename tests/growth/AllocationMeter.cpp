/*
 * Replaces the program's operator new and delete and the host's heap functions so that the blocks
 * they hand out are counted in three atomics shared by all threads. Allocations go through
 * Counted, which adds to the totals; frees go through Release, which subtracts from held alone. A
 * meter remembers the totals at its construction and reports differences from them. Making one
 * also resets the shared peak, so an earlier meter's PeakBytes then loses what came before.
 */
#include "growth/AllocationMeter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "host/ZanthMemory.h"

namespace {

std::atomic<std::int64_t> allocated{0};
std::atomic<std::int64_t> held{0};
std::atomic<std::int64_t> peak{0};

void* Counted(void* block) {
  if (block == nullptr) {
    return nullptr;
  }
  // The usable size, so that freeing, which knows no requested size, subtracts the same.
  const auto size = static_cast<std::int64_t>(malloc_usable_size(block));
  allocated += size;
  const std::int64_t now = held += size;
  // Raises the peak unless another thread has set a higher one: a failed exchange reloads top, and
  // the comparison runs again.
  for (std::int64_t top = peak.load(); now > top && !peak.compare_exchange_weak(top, now);) {
  }
  return block;
}

void* Allocate(std::size_t size) {
  // malloc may return null for zero bytes, which would look like a failure here, so one byte is
  // asked for.
  void* block = Counted(std::malloc(size == 0 ? 1 : size));
  if (block == nullptr) {
    throw std::bad_alloc();
  }
  return block;
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
  const auto align = static_cast<std::size_t>(alignment);
  void* block = nullptr;
  // posix_memalign refuses alignments below a pointer's size: with 8-byte pointers, 4 becomes 8.
  if (posix_memalign(&block, align < sizeof(void*) ? sizeof(void*) : align, size == 0 ? 1 : size) !=
      0) {
    throw std::bad_alloc();
  }
  return Counted(block);
}

void Release(void* block) noexcept {
  if (block != nullptr) {
    // The size must be read before free, which ends the block's life.
    held -= static_cast<std::int64_t>(malloc_usable_size(block));
    std::free(block);
  }
}

}  // namespace

// The host's heap, which its arrays (HVector) take their storage from, is
// counted too: these definitions stand in for the host library's, for the
// library itself as for the plug-in's code, as a program's own malloc would.
extern "C" {

void* Zanth_malloc(std::size_t size) {
  return Allocate(size);
}

void* Zanth_realloc(void* block, std::size_t size) {
  const std::int64_t before =
      block == nullptr ? 0 : static_cast<std::int64_t>(malloc_usable_size(block));
  void* grown = std::realloc(block, size == 0 ? 1 : size);
  if (grown == nullptr) {
    throw std::bad_alloc();  // the old block stays valid and counted
  }
  // Taking the old size off first keeps the peak from counting both blocks: growing from 100
  // usable bytes to 150 raises held by 50, but allocated by the full 150.
  held -= before;
  Counted(grown);
  return grown;
}

void Zanth_free(void* block) {
  Release(block);
}
}

AllocationMeter::AllocationMeter() : allocatedAtStart_(allocated), heldAtStart_(held) {
  peak = heldAtStart_;
}

std::int64_t AllocationMeter::AllocatedBytes() const {
  return allocated - allocatedAtStart_;
}

std::int64_t AllocationMeter::PeakBytes() const {
  return peak - heldAtStart_;
}

std::int64_t AllocationMeter::HeldBytes() const {
  return held - heldAtStart_;
}

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return Counted(std::malloc(size == 0 ? 1 : size));
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return Counted(std::malloc(size == 0 ? 1 : size));
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return AllocateAligned(size, alignment);
}
void operator delete(void* block) noexcept {
  Release(block);
}
void operator delete[](void* block) noexcept {
  Release(block);
}
void operator delete(void* block, std::size_t) noexcept {
  Release(block);
}
void operator delete[](void* block, std::size_t) noexcept {
  Release(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
  Release(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
  Release(block);
}
// free also releases memory from posix_memalign, so aligned blocks need no path of their own.
void operator delete(void* block, std::align_val_t) noexcept {
  Release(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
  Release(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
  Release(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
  Release(block);
}
