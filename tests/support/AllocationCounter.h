#pragma once

#include <cstddef>
#include <limits>

// Counts the heap allocations and frees the calling thread makes between start and stop.
// A program that links AllocationCounter.cpp has the global operator new and delete (every form)
// replaced and, outside sanitizer builds, the malloc family too; under a sanitizer its allocator
// owns malloc, and its allocation hooks count the mallocs and frees instead. Both reach into a
// dlopen'd plug-in: its calls bind to this program's definitions or go through the sanitizer's
// allocator. Thread-local, so other threads (JUCE's timer thread) do not count.
namespace AllocationCounter
{
struct Counts
{
    std::size_t allocations = 0;
    std::size_t frees = 0;
    std::size_t bytes = 0;   // asked for in all
    std::size_t largest = 0; // the largest single request
};

// Zeroes this thread's counts and starts counting. While counting, an operator new of more than
// largestAllowed bytes throws std::bad_alloc (or gives null) without touching the heap, so a
// runaway size fails at once instead of filling the memory.
void start (std::size_t largestAllowed = std::numeric_limits<std::size_t>::max()) noexcept;
Counts stop() noexcept; // stops counting and gives the counts
} // namespace AllocationCounter
