/*
 * Keeps a per-thread tally of heap requests made between arm and disarm, fed from two levels.
 * Every operator new form goes through allocate, which notes the requested size and then raises a
 * flag, so that the malloc beneath it is not counted again. Direct calls of the malloc family
 * reach the same tally through noteMalloc, either from wrappers over glibc's __libc_ functions or
 * from the sanitizer's hook. Releases are not counted. The state is thread-local, so arm, the
 * measured work and disarm must run on one thread.
 */
#include "AllocationCount.h"

#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define VELA_SANITIZER_OWNS_MALLOC 1
// GCC ships no header for it; the sanitizer runtime has it.
extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*onMalloc) (const volatile void*,
                                                                            std::size_t),
                                                          void (*onFree) (const volatile void*));
#endif

namespace
{
// These three are constant-initialised, so touching them from inside malloc runs no constructor
// and cannot allocate.
thread_local bool armed = false;
thread_local bool insideOperatorNew = false; // its malloc is the same allocation, counted once
thread_local AllocationCount::Tally tally;

// Runs inside the allocator, so it must not allocate. Requests of 100 and then 40 bytes while
// armed leave calls = 2, bytes = 140 and largest = 100.
void note (std::size_t size) noexcept
{
    if (!armed)
        return;
    ++tally.calls;
    tally.bytes += size;
    if (size > tally.largest)
        tally.largest = size;
}

// The malloc inside operator new is the allocation operator new has already counted.
void noteMalloc (std::size_t size) noexcept
{
    if (!insideOperatorNew)
        note (size);
}

#if VELA_SANITIZER_OWNS_MALLOC
void onSanitizerMalloc (const volatile void*, std::size_t size)
{
    noteMalloc (size);
}

// Empty because releases are not tallied; the runtime's install call takes the two hooks as a
// pair.
void onSanitizerFree (const volatile void*) {}
#endif
} // namespace

namespace AllocationCount
{
void install()
{
#if VELA_SANITIZER_OWNS_MALLOC
    __sanitizer_install_malloc_and_free_hooks (onSanitizerMalloc, onSanitizerFree);
#endif
}

void arm() noexcept
{
    // Zeroed before counting starts, so nothing from an earlier armed stretch leaks in.
    tally = {};
    armed = true;
}

Tally disarm() noexcept
{
    armed = false;
    return tally;
}
} // namespace AllocationCount

#if !VELA_SANITIZER_OWNS_MALLOC
extern "C"
{
    // The wrappers below forward to these glibc entry points; calling malloc by its plain name
    // there would recurse without end.
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void* __libc_memalign (std::size_t, std::size_t);
    void __libc_free (void*);

    void* malloc (std::size_t size)
    {
        noteMalloc (size);
        return __libc_malloc (size);
    }

    void* calloc (std::size_t count, std::size_t size)
    {
        noteMalloc (count * size);
        return __libc_calloc (count, size);
    }

    void* realloc (void* p, std::size_t size)
    {
        // Counts the whole new size, not the growth: taking a block from 100 to 150 bytes adds
        // 150.
        noteMalloc (size);
        return __libc_realloc (p, size);
    }

    void* memalign (std::size_t alignment, std::size_t size)
    {
        noteMalloc (size);
        return __libc_memalign (alignment, size);
    }

    void* aligned_alloc (std::size_t alignment, std::size_t size)
    {
        noteMalloc (size);
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** out, std::size_t alignment, std::size_t size)
    {
        noteMalloc (size);
        *out = __libc_memalign (alignment, size);
        return *out != nullptr ? 0 : 12; // ENOMEM
    }

    void free (void* p)
    {
        __libc_free (p);
    }
}
#endif

namespace
{
void* allocate (std::size_t size, std::size_t alignment = 0)
{
    // Noted before the attempt and with the size asked for, so a request that then fails is
    // counted too, and a zero-size one adds a call but no bytes.
    note (size);
    insideOperatorNew = true;
    void* p = nullptr;
    // The default alignment of 0 lands here, as does any that malloc already guarantees. Only
    // stricter ones, such as 64, need posix_memalign. Size 0 becomes 1 so that success gives a
    // non-null pointer.
    if (alignment <= alignof (std::max_align_t))
        p = std::malloc (size == 0 ? 1 : size);
    else if (posix_memalign (&p, alignment, size == 0 ? 1 : size) != 0)
        p = nullptr;
    // Must be cleared before the throw; left set, it would hide this thread's later direct mallocs
    // from the tally.
    insideOperatorNew = false;
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

// The nothrow forms are noexcept, so the bad_alloc from allocate has to be turned into null here.
void* allocateOrNull (std::size_t size, std::size_t alignment = 0) noexcept
{
    try
    {
        return allocate (size, alignment);
    }
    catch (...)
    {
        return nullptr;
    }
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
    return allocateOrNull (size);
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    return allocateOrNull (size);
}
void* operator new (std::size_t size, std::align_val_t alignment)
{
    return allocate (size, static_cast<std::size_t> (alignment));
}
void* operator new[] (std::size_t size, std::align_val_t alignment)
{
    return allocate (size, static_cast<std::size_t> (alignment));
}
void* operator new (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocateOrNull (size, static_cast<std::size_t> (alignment));
}
void* operator new[] (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocateOrNull (size, static_cast<std::size_t> (alignment));
}

// Every delete form can end in free, whatever size or alignment it is told, because allocate takes
// its memory only from malloc or posix_memalign.
void operator delete (void* p) noexcept
{
    std::free (p);
}
void operator delete[] (void* p) noexcept
{
    std::free (p);
}
void operator delete (void* p, std::size_t) noexcept
{
    std::free (p);
}
void operator delete[] (void* p, std::size_t) noexcept
{
    std::free (p);
}
void operator delete (void* p, std::align_val_t) noexcept
{
    std::free (p);
}
void operator delete[] (void* p, std::align_val_t) noexcept
{
    std::free (p);
}
void operator delete (void* p, std::size_t, std::align_val_t) noexcept
{
    std::free (p);
}
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept
{
    std::free (p);
}
void operator delete (void* p, const std::nothrow_t&) noexcept
{
    std::free (p);
}
void operator delete[] (void* p, const std::nothrow_t&) noexcept
{
    std::free (p);
}
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free (p);
}
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free (p);
}
