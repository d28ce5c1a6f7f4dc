#pragma once

#include <cstddef>

// Counts the heap allocations the calling thread makes while armed. This program replaces the
// global operator new and delete (every form) and, outside sanitizer builds, the malloc family;
// in sanitizer builds the sanitizer's allocator owns malloc, and its allocation hook counts the
// mallocs instead. Both reach into the dlopen'd plug-in: its calls bind to this program's
// definitions.
namespace AllocationCount
{
struct Tally
{
    std::size_t calls = 0;
    std::size_t bytes = 0;
    std::size_t largest = 0;
};

// Call once, before anything is counted (it installs the sanitizer hook where there is one).
void install();

void arm() noexcept;     // zeroes this thread's tally and starts counting
Tally disarm() noexcept; // stops counting and gives the tally
} // namespace AllocationCount
