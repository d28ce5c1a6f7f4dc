#pragma once

// The per-sample steps are small but many; the compiler's size heuristics would
// otherwise leave some of them as calls inside the stage's sample loop.
#if defined(__GNUC__) || defined(__clang__)
#define VELA_ALWAYS_INLINE inline __attribute__ ((always_inline))
#elif defined(_MSC_VER)
#define VELA_ALWAYS_INLINE __forceinline
#else
#define VELA_ALWAYS_INLINE inline
#endif
