#include "doc/VectorState.h"

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#include <cpuid.h>
#include <immintrin.h>

namespace {

// Built for AVX alone, and called only where the processor and the system offer it.
__attribute__((target("avx"))) void zeroUpper() noexcept {
    _mm256_zeroupper();
}

// Asked once, on the first call: a processor query at start-up would cost every run of the
// command-line tool (under a hypervisor each query traps), whether it computes anything or not.
bool avxUsable() noexcept {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d))
        return false;
    constexpr unsigned osxsave = 1u << 27, avx = 1u << 28;
    if ((c & (osxsave | avx)) != (osxsave | avx))
        return false;
    unsigned lo = 0, hi = 0;
    __asm__("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
    return (lo & 6u) == 6u; // the system saves the SSE and AVX registers
}

} // namespace

void ClearUpperVectorState() noexcept {
    static const bool usable = avxUsable();
    if (usable)
        zeroUpper();
}

#else

void ClearUpperVectorState() noexcept {}

#endif
