// VECTOR_CLONES: a per-pair loop's function built once for the plain processor and once each for
// AVX2 and AVX-512, the version chosen at run time by the processor. Every version performs the
// same IEEE operations in the same order, so all give the same bits.
//
// ASTRELON_FORCED_CLONE ("avx2", "avx512f") builds the one version it names instead, whatever the
// processor: the tests build the integrator once for each version to compare their results.
#pragma once

#if defined(ASTRELON_FORCED_CLONE)
#define VECTOR_CLONES __attribute__((target(ASTRELON_FORCED_CLONE)))
#elif defined(ASTRELON_TARGET_CLONES)
#define VECTOR_CLONES __attribute__((target_clones("default", "avx2", "avx512f")))
#else
#define VECTOR_CLONES
#endif
