// The staggered pop-up of interface elements: timing in real time, order, hiding, replacement.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/hud/ElementsPopUpSequence.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Time.h"
#include "ui/adapters/IAppearAnimationHandler.h"

namespace {

using qorvane::hypercasual::ui::ElementsPopUpSequence;
using vantor::core::PromiseState;

// One list takes the calls of all elements, so the order between different elements can be checked
// too. It outlives each test, which is why the fixture's constructor empties it.
std::vector<std::string> calls;

struct Element : platform::Component, vantor::core::IAppearAnimationHandler {
    void ProcessShowing(float t) override { calls.push_back("show " + gameObject()->name() + " " + Num(t)); }
    void ProcessHiding(float t) override { calls.push_back("hide " + gameObject()->name() + " " + Num(t)); }
    // Reduces progress to three labels so that expected strings do not depend on frame length: 1
    // or more gives "1", exactly 0 gives "0", and a step such as 0.25 gives "t".
    static std::string Num(float t) { return t >= 1.0f ? "1" : t == 0.0f ? "0" : "t"; }
};

struct PopUp : ::testing::Test {
    platform::ScopedLogCapture log;
    platform::Runtime runtime;
    platform::GameObject* root = platform::GameObject::Create("Panel");
    ElementsPopUpSequence* sequence = nullptr;

    PopUp() {
        calls.clear();
        // The panel stays inactive until the fields are set, so the sequence is first enabled with
        // showWhenEnabled already false and no show starts by itself.
        root->SetActive(false);
        sequence = root->AddComponent<ElementsPopUpSequence>();
        sequence->showWhenEnabled = false;
        // Equal bounds leave one possible pause, 0.1 s, which lets the tests count frames exactly.
        sequence->minDelayBetweenElements = sequence->maxDelayBetweenElements = 0.1f;
        sequence->startDelay = 0.5f;
        sequence->appearDuration = 0.2f;
        root->SetActive(true);
    }
    void AddElements(std::initializer_list<const char*> names) {
        for (const char* name : names) platform::GameObject::Create(name, &root->transform())->AddComponent<Element>();
    }
    // Frames of 0.05 s real time.
    void Frames(int n) { runtime.StepFrames(n, 0.05f); }
    // The first step of each element's animation, in order.
    std::vector<std::string> Started(const std::string& kind) {
        std::vector<std::string> out;
        // For "show" this keeps "show A 0" and drops "show A t" and "show A 1". The size check
        // keeps size() - 2 from wrapping below zero.
        for (const auto& c : calls)
            if (c.rfind(kind + " ", 0) == 0 && c.size() > 2 && c.substr(c.size() - 2) == " 0") out.push_back(c);
        return out;
    }
};

TEST_F(PopUp, WithoutElementsShowResolvesAfterTheStartDelayAndHideAtOnce) {
    auto shown = sequence->ShowElements();
    Frames(9);  // 0.45 s
    EXPECT_EQ(shown->CurrentState(), PromiseState::Pending);
    // 11 frames make 0.55 s, just past the 0.5 s start delay.
    Frames(2);
    EXPECT_EQ(shown->CurrentState(), PromiseState::Resolved);
    EXPECT_EQ(sequence->HideElements()->CurrentState(), PromiseState::Resolved);
}

TEST_F(PopUp, ShowHidesEveryElementFirstThenShowsThemOneAfterAnother) {
    AddElements({"A", "B"});
    auto shown = sequence->ShowElements();
    // The hiding happens inside the ShowElements call, before any frame, and goes straight to
    // progress 1.
    EXPECT_EQ(calls, (std::vector<std::string>{"hide A 1", "hide B 1"}));
    calls.clear();
    Frames(9);
    EXPECT_TRUE(calls.empty());  // the start delay
    Frames(60);
    EXPECT_EQ(Started("show"), (std::vector<std::string>{"show A 0", "show B 0"}));
    // A ends at 1 before B starts.
    auto endA = std::find(calls.begin(), calls.end(), "show A 1");
    auto startB = std::find(calls.begin(), calls.end(), "show B 0");
    // Both iterators point into the same vector, so the comparison is one of position. A missing
    // "show A 1" would give end() and fail here.
    EXPECT_LT(endA, startB);
    EXPECT_EQ(shown->CurrentState(), PromiseState::Resolved);
    // 0.5 start + 2 x (0.2 appear + 0.1 pause) = 1.1 s of real time, also at time scale 0.
}

TEST_F(PopUp, RunsOnRealTimeAndHidesInReverseWhenAsked) {
    AddElements({"A", "B"});
    // Scale 0 stops scaled time while the frames still pass in real time, so a sequence counting
    // scaled time would stay pending.
    platform::Time::SetTimeScale(0);
    auto shown = sequence->ShowElements();
    Frames(24);  // 1.2 s
    platform::Time::SetTimeScale(1);
    EXPECT_EQ(shown->CurrentState(), PromiseState::Resolved);
    calls.clear();
    sequence->invertHideOrder = true;
    auto hidden = sequence->HideElements();
    Frames(20);
    EXPECT_EQ(Started("hide"), (std::vector<std::string>{"hide B 0", "hide A 0"}));
    EXPECT_EQ(hidden->CurrentState(), PromiseState::Resolved);
}

TEST_F(PopUp, NewShowReplacesTheRunningOneAndNamedElementsAreUsedWhenAsked) {
    AddElements({"A", "B"});
    auto first = sequence->ShowElements();
    Frames(2);
    // From here the sequence takes its elements from the list, which holds only B, so A must not
    // be shown again.
    sequence->findElementsInChildren = false;
    sequence->elements.emplace_back(root->transform().GetChild(1)->gameObject());
    calls.clear();
    auto second = sequence->ShowElements();
    Frames(40);
    // A replaced show is neither resolved nor rejected, so code waiting on its promise does not go
    // on.
    EXPECT_EQ(first->CurrentState(), PromiseState::Pending);
    EXPECT_EQ(second->CurrentState(), PromiseState::Resolved);
    EXPECT_EQ(Started("show"), (std::vector<std::string>{"show B 0"}));
}

TEST_F(PopUp, ZeroSpeedOrDurationDoesNotHangAndEnablingShows) {
    AddElements({"A"});
    sequence->showSpeedMultiplier = 0;
    auto shown = sequence->ShowElements();
    // 12 frames make 0.6 s: the 0.5 s start delay and the 0.1 s pause, with no time left for the
    // 0.2 s appearance.
    Frames(12);
    EXPECT_EQ(shown->CurrentState(), PromiseState::Resolved);
    sequence->showSpeedMultiplier = 1;
    sequence->appearDuration = 0;
    sequence->showWhenEnabled = true;
    calls.clear();
    root->SetActive(false);
    root->SetActive(true);  // showWhenEnabled
    // Enabling runs the same immediate hide as a direct ShowElements call.
    EXPECT_EQ(calls, (std::vector<std::string>{"hide A 1"}));
    Frames(14);
    EXPECT_EQ(Started("show").size(), 0u);  // no partial steps with no duration
    EXPECT_NE(std::find(calls.begin(), calls.end(), "show A 1"), calls.end());
}

}  // namespace
