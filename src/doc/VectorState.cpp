#include "doc/VectorState.h"

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#include <immintrin.h>

namespace {

// Built for AVX alone, and called only where the processor and the system offer it.
__attribute__((target("avx"))) void zeroUpper() noexcept {
    _mm256_zeroupper();
}

bool hasAvx() noexcept {
    static const bool avx = __builtin_cpu_supports("avx");
    return avx;
}

} // namespace

void ClearUpperVectorState() noexcept {
    if (hasAvx())
        zeroUpper();
}

#else

void ClearUpperVectorState() noexcept {}

#endif
