#pragma once

#include <cstddef>

// Counts heap allocations and frees made by the current thread between start and stop.
// This test binary replaces the global operator new/delete and, outside sanitizer builds
// (which own malloc themselves), the malloc family too.
namespace allocation_counter
{
struct Counts
{
    std::size_t allocations = 0;
    std::size_t frees = 0;
};

void start() noexcept;
Counts stop() noexcept;
bool countsMalloc() noexcept;
} // namespace allocation_counter
