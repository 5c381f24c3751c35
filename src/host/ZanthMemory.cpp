#include "host/ZanthMemory.h"

#include <cstdlib>
#include <new>

extern "C" {

void* Zanth_malloc(std::size_t size) {
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) {
    throw std::bad_alloc();
  }
  return block;
}

void* Zanth_realloc(void* block, std::size_t size) {
  void* grown = std::realloc(block, size == 0 ? 1 : size);
  if (grown == nullptr) {
    throw std::bad_alloc();  // the old block stays valid and owned by the caller
  }
  return grown;
}

void Zanth_free(void* block) {
  std::free(block);
}
}
