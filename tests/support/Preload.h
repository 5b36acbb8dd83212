#pragma once
// The asset cache's preload of a label, as fixtures over an asset system start: include it as
// "tests/support/Preload.h" and write ASSERT_TRUE(testsupport::Preloaded(runtime)).
#include <string>

#include <gtest/gtest.h>

#include "assets/cache/AssetCache.h"
#include "platform/base/Errors.h"
#include "platform/runtime/Runtime.h"

namespace testsupport {

// Preloads every asset marked `label`, stepping `runtime` (at most `frames` frames of 1/60 s) until the
// preload settles; success when it resolved, else the state or the failure it gave.
inline ::testing::AssertionResult Preloaded(platform::Runtime& runtime, const std::string& label = "Prewarm",
                                            int frames = 5) {
    auto preload = vantor::core::AssetCache::PreloadAll(label);
    for (int i = 0; i < frames && preload->CurrentState() == vantor::core::PromiseState::Pending; ++i)
        runtime.Step(1.0f / 60.0f);
    if (preload->CurrentState() == vantor::core::PromiseState::Resolved) return ::testing::AssertionSuccess();
    if (preload->CurrentState() == vantor::core::PromiseState::Pending)
        return ::testing::AssertionFailure()
               << "the preload of " << label << " is still pending after " << frames << " frames";
    std::string failure = "<no failure>";
    preload->Catch([&](const std::exception_ptr& e) { failure = platform::Describe(e); });
    return ::testing::AssertionFailure() << "the preload of " << label << " failed: " << failure;
}

}  // namespace testsupport
