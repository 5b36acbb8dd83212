#pragma once
// The CPU time the calling thread has used, in seconds. The tests that check how a cost grows with
// its size compare these rather than wall-clock times: a wall clock also counts the time the thread
// waited for a core, which on a loaded machine can swing one measurement of a pair by many times.
#include <time.h>

namespace testsupport {

inline double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

}  // namespace testsupport
