#pragma once

#include <cstdint>

// Bytes held by the global operator new of this test executable, so a test can show that a
// flood leaves memory bounded. LiveHeap.cpp replaces the scalar operator new and delete.
namespace kestrow::net::testing {

std::int64_t LiveHeapBytes();
// Highest LiveHeapBytes() since the last ResetPeakHeapBytes().
std::int64_t PeakHeapBytes();
void ResetPeakHeapBytes();

}  // namespace kestrow::net::testing
