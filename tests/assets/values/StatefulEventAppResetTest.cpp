// Observable values across a reset of the App's domain (App::ResetDomain), as tests and restarts in
// one process do it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/values/StatefulEvent.h"
#include "kernel/app/App.h"
#include "kernel/app/DomainReload.h"

using namespace vantor::core;

namespace {

TEST(StatefulEventAppReset, ListenersFromBeforeTheResetAreNotCalled) {
    App::ResetStaticStateForTests();
    DomainReload::Reset();
    std::vector<std::string> calls;
    StatefulEvent<int> value(-1);
    value.AddOnValueChanged([&](int v) { calls.push_back("before:" + std::to_string(v)); });
    value.AddOnValueChangedDelta([&](int o, int n) { calls.push_back("before:" + std::to_string(o) + "->" + std::to_string(n)); });

    App::ResetDomain();
    value.SetValue(5);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(value.Value(), 5);

    // A listener added after the reset hears the next change.
    value.AddOnValueChanged([&](int v) { calls.push_back("after:" + std::to_string(v)); });
    value.SetValue(6);
    EXPECT_EQ(calls, std::vector<std::string>{"after:6"});
    App::ResetStaticStateForTests();
    DomainReload::Reset();
}

}  // namespace
