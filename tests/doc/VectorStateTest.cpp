#include "doc/VectorState.h"

#include <QSet>
#include <QString>

#include <gtest/gtest.h>

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#include <cpuid.h>

namespace {

// XGETBV with ECX = 1 tells which register states are in use, where CPUID leaf 13/1 offers it.
bool canTell() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    return __builtin_cpu_supports("avx") && __get_cpuid_count(13, 1, &a, &b, &c, &d) && (a & (1u << 2)) != 0;
}

bool upperHalvesInUse() {
    unsigned lo = 0, hi = 0;
    __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(1));
    return (lo & (1u << 2)) != 0;
}

} // namespace

// Strings hashed into a set (Qt's hashing marks the upper halves in use on processors with
// vector AES); after the clear no SSE instruction has them to wait on.
TEST(VectorState, TheClearLeavesTheUpperHalvesFreeAfterStringHashing) {
    if (!canTell())
        GTEST_SKIP() << "this processor does not say which register states are in use";
    QSet<QString> names;
    for (int i = 0; i < 100; ++i)
        names.insert(QStringLiteral("SPECTRAL_NM%1 and a name longer than thirty-two characters").arg(i));
    ClearUpperVectorState();
    const bool inUse = upperHalvesInUse();
    EXPECT_FALSE(inUse);
    EXPECT_EQ(names.size(), 100);
}

#endif
