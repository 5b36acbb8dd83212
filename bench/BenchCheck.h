#pragma once
// The result checks of the benchmark programs: a benchmark whose result is wrong stops the run
// instead of reporting a time.
#include <cstdio>
#include <cstdlib>

namespace bench {

inline void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "benchmark result check failed: %s\n", what);
        std::abort();
    }
}

}  // namespace bench
