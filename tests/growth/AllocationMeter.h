#pragma once

#include <cstdint>

// Counts the heap memory that C++ code in this test program asks for through
// operator new and the host's heap (Zanth_malloc, which the host's arrays
// use), the libraries it links included (the host, the plug-in's code, the
// JSON library; not libxml2, which allocates with malloc). The program
// replaces the global operator new and delete and the host's heap functions
// for it, so this file belongs to one test program only.
class AllocationMeter {
 public:
  // Starts counting from the memory held now.
  AllocationMeter();

  // Bytes asked for since the start, whether freed again or not.
  std::int64_t AllocatedBytes() const;
  // The most memory held at once since the start, above what was held at the start.
  std::int64_t PeakBytes() const;
  // The memory held now, above what was held at the start.
  std::int64_t HeldBytes() const;

 private:
  std::int64_t allocatedAtStart_;
  std::int64_t heldAtStart_;
};
