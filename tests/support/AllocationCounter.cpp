/*
 * Tallies a thread's heap calls by standing between the program and its allocator. The new
 * operators lead to allocate and the delete operators to release; both note the call, then raise
 * insideOperator while malloc or free does the work, so the lower layer stays silent. Direct
 * malloc and free calls reach the same two note functions, through the replacements here or the
 * sanitizer's hooks. All state is thread-local, so no locking is needed.
 */
#include "AllocationCounter.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VELA_SANITIZER_OWNS_MALLOC 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define VELA_SANITIZER_OWNS_MALLOC 1
#endif
#endif

#if VELA_SANITIZER_OWNS_MALLOC
// GCC ships no header for it; the sanitizer runtimes have it.
extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*onMalloc) (const volatile void*,
                                                                            std::size_t),
                                                          void (*onFree) (const volatile void*));
#endif

namespace
{
// Constant initialisers let the first malloc on a thread read this state without running set-up
// code that might itself allocate.
thread_local bool counting = false;
// The malloc and free inside operator new and delete are the call already counted.
thread_local bool insideOperator = false;
// Only operator new looks at this limit; a direct malloc is counted whatever its size.
thread_local std::size_t largestAllowed = 0;
thread_local AllocationCounter::Counts counts;

void noteAllocation (std::size_t size) noexcept
{
    if (!counting || insideOperator)
        return;
    ++counts.allocations;
    counts.bytes += size;
    if (size > counts.largest)
        counts.largest = size;
}

// Freeing null does nothing, so it is not counted as a free.
void noteFree (const volatile void* p) noexcept
{
    if (counting && !insideOperator && p != nullptr)
        ++counts.frees;
}

#if VELA_SANITIZER_OWNS_MALLOC
void onSanitizerMalloc (const volatile void*, std::size_t size)
{
    noteAllocation (size);
}

void onSanitizerFree (const volatile void* p)
{
    noteFree (p);
}

// Before main, so that nothing is counted without them; a counter blind to malloc would let
// every check pass, so a refusal stops the program.
[[maybe_unused]] const bool sanitizerHooksInstalled = []
{
    if (__sanitizer_install_malloc_and_free_hooks (onSanitizerMalloc, onSanitizerFree) == 0)
    {
        std::fputs ("AllocationCounter: the sanitizer refused the malloc hooks\n", stderr);
        std::abort();
    }
    return true;
}();
#endif
} // namespace

namespace AllocationCounter
{
// Calls do not nest: a second start drops what the first had counted.
void start (std::size_t largest) noexcept
{
    counts = {};
    largestAllowed = largest;
    counting = true;
}

// The counts stay in place until the next start, so a repeated stop gives the same numbers.
Counts stop() noexcept
{
    counting = false;
    return counts;
}
} // namespace AllocationCounter

#if !VELA_SANITIZER_OWNS_MALLOC
extern "C"
{
    // glibc's own entry points. Calling std::malloc from the replacements below would come
    // straight back to them and never end.
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void* __libc_memalign (std::size_t, std::size_t);
    void __libc_free (void*);

    void* malloc (std::size_t size)
    {
        // Noted before the C library is asked, so a request that then fails is counted too.
        noteAllocation (size);
        return __libc_malloc (size);
    }

    void* calloc (std::size_t count, std::size_t size)
    {
        noteAllocation (count * size);
        return __libc_calloc (count, size);
    }

    void* realloc (void* p, std::size_t size)
    {
        // A resize counts as one allocation of the full new size and no free: growing 100 bytes to
        // 150 adds 150 to bytes.
        noteAllocation (size);
        return __libc_realloc (p, size);
    }

    void* memalign (std::size_t alignment, std::size_t size)
    {
        noteAllocation (size);
        return __libc_memalign (alignment, size);
    }

    void* aligned_alloc (std::size_t alignment, std::size_t size)
    {
        noteAllocation (size);
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** out, std::size_t alignment, std::size_t size)
    {
        noteAllocation (size);
        *out = __libc_memalign (alignment, size);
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
// An alignment of 0 stands for the plain forms of new, which malloc's own alignment already
// satisfies.
void* allocate (std::size_t size, std::size_t alignment = 0)
{
    // Refused before it is noted: with a limit of 1000, a request for 1001 bytes throws and leaves
    // the counts unchanged.
    if (counting && size > largestAllowed)
        throw std::bad_alloc();
    noteAllocation (size);
    insideOperator = true;
    void* p = nullptr;
    // malloc may answer a size of 0 with null, which would look like a failure here, while
    // operator new must give a real pointer; hence at least one byte.
    if (alignment <= alignof (std::max_align_t))
        p = std::malloc (size == 0 ? 1 : size);
    else if (posix_memalign (&p, alignment, size == 0 ? 1 : size) != 0)
        p = nullptr;
    // Lowered before the throw below; left set, it would silence all further counting on this
    // thread.
    insideOperator = false;
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

// Goes through the throwing path and turns the exception into null, so the limit and the counting
// hold for the nothrow forms as well.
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

void release (void* p) noexcept
{
    noteFree (p);
    insideOperator = true;
    // free also takes blocks from posix_memalign, so release need not know which way allocate
    // went.
    std::free (p);
    insideOperator = false;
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

void operator delete (void* p) noexcept
{
    release (p);
}
void operator delete[] (void* p) noexcept
{
    release (p);
}
// The size, like the alignment in the forms below, is dropped: free needs only the pointer.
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
void operator delete (void* p, const std::nothrow_t&) noexcept
{
    release (p);
}
void operator delete[] (void* p, const std::nothrow_t&) noexcept
{
    release (p);
}
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    release (p);
}
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    release (p);
}
