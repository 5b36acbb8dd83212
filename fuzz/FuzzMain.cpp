// The libFuzzer entry of one target (TESSARY_FUZZ_TARGET names its function in FuzzTargets.h).
#include <cstddef>
#include <cstdint>

#include "fuzz/targets/FuzzTargets.h"
#include "platform/base/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The readers log every refusal; millions of lines would only slow the run.
    platform::Log::ClearSinks();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tessary::fuzz::TESSARY_FUZZ_TARGET(data, size);
    return 0;
}
