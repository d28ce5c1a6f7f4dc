/*
 * Replaces the global allocation functions with ones that keep per-thread counters while counting
 * is switched on. A test calls start, runs the code in question and calls stop on the same thread
 * to collect the numbers. The operator new family goes through two shared helpers that apply the
 * size limit and then take memory from the C heap; the delete family ends in a single release
 * function. Without a sanitizer, the C functions are replaced too and forward to glibc.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(__SANITIZE_MEMORY__)
#define VELA_SANITIZED_MALLOC 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define VELA_SANITIZED_MALLOC 1
#endif
#endif

namespace
{
// Thread-local so that JUCE's own threads (its timer thread) do not count.
thread_local bool counting = false;
thread_local std::size_t allocations = 0;
thread_local std::size_t frees = 0;
thread_local std::size_t bytesRequested = 0;
thread_local std::size_t largestAllowed = 0;

void noteAllocation() noexcept
{
    if (counting)
        ++allocations;
}

void noteFree (void* p) noexcept
{
    // Freeing a null pointer does nothing, so it is not counted.
    if (counting && p != nullptr)
        ++frees;
}
} // namespace

namespace allocation_counter
{
void start (std::size_t largest) noexcept
{
    allocations = 0;
    frees = 0;
    bytesRequested = 0;
    largestAllowed = largest;
    // Switched on last, after the counters and the limit are set for this run.
    counting = true;
}

Counts stop() noexcept
{
    counting = false;
    return {allocations, frees, bytesRequested};
}

// Lets a test find out whether direct malloc calls are seen in this build before it relies on
// them.
bool countsMalloc() noexcept
{
#if VELA_SANITIZED_MALLOC
    return false;
#else
    return true;
#endif
}
} // namespace allocation_counter

#if !VELA_SANITIZED_MALLOC
extern "C"
{
    // The glibc entry points behind the public names. Calling malloc from the replacement below
    // would recurse without end.
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void* __libc_memalign (std::size_t, std::size_t);
    void __libc_free (void*);

    void* malloc (std::size_t size)
    {
        noteAllocation();
        return __libc_malloc (size);
    }

    void* calloc (std::size_t count, std::size_t size)
    {
        noteAllocation();
        return __libc_calloc (count, size);
    }

    void* realloc (void* p, std::size_t size)
    {
        // A realloc adds one allocation and no free, whether or not the block moves.
        noteAllocation();
        return __libc_realloc (p, size);
    }

    void* memalign (std::size_t alignment, std::size_t size)
    {
        noteAllocation();
        return __libc_memalign (alignment, size);
    }

    void* aligned_alloc (std::size_t alignment, std::size_t size)
    {
        noteAllocation();
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** out, std::size_t alignment, std::size_t size)
    {
        noteAllocation();
        *out = __libc_memalign (alignment, size);
        // posix_memalign reports failure through its return value, not through errno.
        return *out != nullptr ? 0 : 12; // ENOMEM
    }

    void free (void* p)
    {
        noteFree (p);
        __libc_free (p);
    }
}
#endif

namespace
{
void noteRequest (std::size_t size)
{
    if (!counting)
        return;
    // A request of exactly the limit still passes. A refused one throws before it is added to any
    // counter, and outside counting the limit has no effect.
    if (size > largestAllowed)
        throw std::bad_alloc();
    bytesRequested += size;
}

void* allocate (std::size_t size)
{
    noteRequest (size);
    noteAllocation();
    // operator new must give a non-null pointer even for size 0, while malloc (0) may return null,
    // so at least one byte is requested.
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    noteRequest (size);
    noteAllocation();
    void* p = nullptr;
    const auto align = static_cast<std::size_t> (alignment);
    // posix_memalign demands at least the size of a pointer: on a 64-bit system an alignment of 4
    // is raised to 8.
    if (posix_memalign (&p, align < sizeof (void*) ? sizeof (void*) : align, size == 0 ? 1 : size) == 0)
        return p;
    throw std::bad_alloc();
}

// Serves the aligned forms as well, because memory from posix_memalign is returned with plain
// free.
void release (void* p) noexcept
{
    noteFree (p);
    std::free (p);
}
} // namespace

void* operator new (std::size_t size)
{
    return allocate (size);
}
void* operator new[] (std::size_t size)
{
    return allocate (size);
}
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    // Turns both a request over the limit and an exhausted heap into null, since an exception
    // leaving a noexcept function would end the program.
    try
    {
        return allocate (size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new[] (std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new (size, tag);
}
void* operator new (std::size_t size, std::align_val_t alignment)
{
    return allocateAligned (size, alignment);
}
void* operator new[] (std::size_t size, std::align_val_t alignment)
{
    return allocateAligned (size, alignment);
}

void operator delete (void* p) noexcept
{
    release (p);
}
void operator delete[] (void* p) noexcept
{
    release (p);
}
void operator delete (void* p, std::size_t) noexcept
{
    release (p);
}
void operator delete[] (void* p, std::size_t) noexcept
{
    release (p);
}
void operator delete (void* p, std::align_val_t) noexcept
{
    release (p);
}
void operator delete[] (void* p, std::align_val_t) noexcept
{
    release (p);
}
void operator delete (void* p, std::size_t, std::align_val_t) noexcept
{
    release (p);
}
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept
{
    release (p);
}
// The language calls this form when a constructor throws inside a nothrow new expression.
void operator delete (void* p, const std::nothrow_t&) noexcept
{
    release (p);
}
void operator delete[] (void* p, const std::nothrow_t&) noexcept
{
    release (p);
}
