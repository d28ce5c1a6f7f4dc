#pragma once

#include <cstddef>
#include <limits>

// Counts heap allocations and frees made by the current thread between start and stop.
// This test binary replaces the global operator new/delete and, outside sanitizer builds
// (which own malloc themselves), the malloc family too.
namespace allocation_counter
{
struct Counts
{
    std::size_t allocations = 0;
    std::size_t frees = 0;
    std::size_t bytesRequested = 0; // through operator new
};

// While counting, an operator new of more than largestAllowed bytes throws std::bad_alloc
// (or gives null) without touching the heap, so a runaway size fails the test quickly.
void start (std::size_t largestAllowed = std::numeric_limits<std::size_t>::max()) noexcept;
Counts stop() noexcept;
bool countsMalloc() noexcept;
} // namespace allocation_counter
