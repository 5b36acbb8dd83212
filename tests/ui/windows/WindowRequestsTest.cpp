// Typed requests with arguments and results, chained windows, replaced stacks and the fade
// transition.
#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/ui/windows/WindowsFixture.h"

using namespace wintest;
using Strings = std::vector<std::string>;

// Two requests for the same window before it has answered: the second replaces both the arguments
// and the promise, so the first caller never hears back.
TEST_F(WindowsFixture, ResultRequestsGetAFreshPromiseAndTheFirstAnswerWins) {
    Template<AskText>(false);
    Init();
    std::vector<std::string> first, second;
    manager->Show<AskText, TextArgs, std::string>(TextArgs{"one", 0})->Done([&](const std::string& s) { first.push_back(s); });
    manager->Show<AskText, TextArgs, std::string>(TextArgs{"two", 0})->Done([&](const std::string& s) { second.push_back(s); });
    AskText* w = Fetch<AskText>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Arguments.text, "two");
    Settle();
    // The count is taken before the answers so that the surplus "b" can be shown to log no error.
    const size_t errors = log->Count(LogLevel::Error);
    w->Resolve("a");
    w->Resolve("b");
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, (Strings{"a"}));
    EXPECT_EQ(log->Count(LogLevel::Error), errors);
}

TEST_F(WindowsFixture, AnsweringWithoutAResultRequestLogsAndDoesNotCrash) {
    Template<AskBool>(false);
    Init();
    AskBool* w = ShowNow<AskBool>();
    ASSERT_NE(w, nullptr);
    // No promise is waiting, so each of the two answers logs one error and changes nothing else,
    // hence the count of 2.
    w->Resolve(true);
    w->Reject(std::make_exception_ptr(std::runtime_error("x")));
    EXPECT_EQ(log->Count(LogLevel::Error), 2u);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "no result requested"));
    bool answer = false;
    // The window is already shown, yet the request still gives it a promise, and the next answer
    // reaches the caller inside Resolve.
    manager->Show<AskBool, bool>()->Done([&](const bool& b) { answer = b; });
    w->Resolve(true);
    EXPECT_TRUE(answer);
}

TEST_F(WindowsFixture, RequestResolvesOnceTheShowIsQueued) {
    Template<PopP>(false);
    Template<Message>(false);
    Init();
    ShowNow<PopP>();  // a batch animates now
    // Starts as the opposite of the expected value, so the check below also fails if the callback
    // never runs.
    bool startedBeforeCallback = true;
    // The show has to wait behind the pop-up's batch, but the request resolves inside this
    // statement with the arguments already set.
    manager->Show<Message, std::string>(std::string("hello"))->Done([&](Message* m) {
        startedBeforeCallback = std::find(Calls().begin(), Calls().end(), "OnStartShowing Message") != Calls().end();
        EXPECT_EQ(m->Arguments, "hello");
    });
    EXPECT_FALSE(startedBeforeCallback);
    Settle();
    EXPECT_TRUE(Fetch<Message>()->IsShown());

    // While idle the start-of-show hook has run before the caller's callback.
    TakeCalls();
    // The log was emptied just before, so the entry looked for below can come only from the new
    // show.
    Fetch<Message>()->Hide();
    Settle();
    bool started = false;
    manager->Show<Message>()->Done([&](Message*) {
        started = std::find(Calls().begin(), Calls().end(), "OnStartShowing Message") != Calls().end();
    });
    EXPECT_TRUE(started);
}

TEST_F(WindowsFixture, ChainedWindowsWaitForEachOtherAndAFailedFetchGivesUpItsTurn) {
    Template<PopP>(false);
    Template<Message>(false);
    Init();
    std::string state1, state2, state3;
    // The head of an empty chain is served at once. The two requests after it wait, even the one
    // that is bound to fail, so its error is not reported yet.
    manager->ShowChained<PopP>()->Done([&](PopP*) { state1 = "resolved"; });
    manager->ShowChained<FullB>()  // no template: its load fails
        ->Done([&](FullB*) { state2 = "resolved"; })
        .Catch([&](const std::exception_ptr& e) { state2 = platform::Describe(e); });
    manager->ShowChained<Message, std::string>(std::string("third"))->Done([&](Message*) { state3 = "resolved"; });
    EXPECT_EQ(state1, "resolved");
    EXPECT_EQ(state2, "");
    EXPECT_EQ(manager->ChainedWindowCount(), 3);
    Settle();
    Message* q = Fetch<Message>();
    // Being fully shown does not pass the turn on; the next window waits until this one is hidden.
    EXPECT_FALSE(q->IsShown());
    // Hiding the head passes the turn to FullB, whose failed load passes it straight on to the
    // message.
    Fetch<PopP>()->Hide();
    Settle();
    EXPECT_NE(state2.find("Cannot load value from link: Windows/FullB"), std::string::npos);
    EXPECT_EQ(state3, "resolved");
    EXPECT_TRUE(q->IsShown());
    EXPECT_EQ(q->Arguments, "third");
    // The last window counts as part of the chain until it is hidden; after that the count is back
    // to 0.
    q->Hide();
    Settle();
    EXPECT_EQ(manager->ChainedWindowCount(), 0);
}

TEST_F(WindowsFixture, SetStackReplacesTheLayerInTheGivenOrder) {
    Template<FullA>(true);
    Template<PopP>(false, true, "Links/P");
    Template<PopQ>(false, true, "Links/Q");
    Init();
    bool done = false;
    // The promise resolves as soon as the stack is set, before any frame has run.
    manager->SetStack<FullA>(CanvasType::Window)->Done([&] { done = true; });
    EXPECT_TRUE(done);
    Settle();
    EXPECT_EQ(Stack(), (Strings{"FullA"}));

    // Links: the array's order, whichever loads first; a failed fetch leaves the stack.
    bool failed = false;
    // The first link can be loaded and the second cannot. One failure rejects the whole call, and
    // the old stack stays as it was.
    manager->SetStack(CanvasType::Window, {WindowLink("Links/Q"), WindowLink("Links/Missing")})
        ->Catch([&](const std::exception_ptr&) { failed = true; });
    EXPECT_TRUE(failed);
    EXPECT_EQ(Stack(), (Strings{"FullA"}));
    manager->SetStack(CanvasType::Window, {WindowLink("Links/Q"), WindowLink("Links/P")});
    Settle();
    EXPECT_EQ(Stack(), (Strings{"PopQ", "PopP"}));
    EXPECT_TRUE(Fetch<FullA>()->IsShown());  // left visible, out of the stack
    done = false;
    // An empty list is valid: it clears the layer's stack and resolves at once.
    manager->SetStack(CanvasType::Window, std::vector<WindowLink>{})->Done([&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_TRUE(Stack().empty());
}

namespace {

// Gives the manager an inactive fade panel and a transition of 0.25 s, which is four steps of
// 0.0625 s for each fade.
struct TransitionFixture : WindowsFixture {
    platform::ui::CanvasGroup* panel = nullptr;
    TransitionFixture() {
        GameObject* panelObject = GameObject::Create<platform::ui::RectTransform>("Transition", &managerObject->transform());
        panel = panelObject->AddComponent<platform::ui::CanvasGroup>();
        panelObject->SetActive(false);
        manager->transitionPanel.Reset(panel);
        manager->transitionDuration = 0.25f;
        // The base fixture ended on a 0.125 s frame; this makes the current frame's length match
        // the steps used by the tests.
        runtime.Step(0.0625f);
    }
    ~TransitionFixture() override { platform::Time::SetTimeScale(1); }
    // Alpha per frame (the value in the frame's end state) until the panel is inactive.
    std::vector<float> Run(bool* actionRan, int* actionFrame) {
        // The first value is read before any step, so index n holds the alpha after n frames. -1
        // marks the frame in which the panel went inactive, and the limit of 40 frames ends the
        // loop if that never happens.
        std::vector<float> alphas{panel->alpha()};
        for (int frame = 0; frame < 40 && panel->gameObject()->activeSelf(); ++frame) {
            runtime.Step(0.0625f);
            // Keeps the first frame, counted from 1, after which the action was seen to have run;
            // the caller must pass -1 to begin with.
            if (actionRan && *actionRan && *actionFrame < 0) *actionFrame = frame + 1;
            alphas.push_back(panel->gameObject()->activeSelf() ? panel->alpha() : -1);
        }
        return alphas;
    }
};

}  // namespace

TEST_F(TransitionFixture, FadesInRunsTheActionHoldsAndFadesOutOnRealTime) {
    // Scale 0 must give the same sequence as scale 1, which shows that the fades and the hold use
    // real time.
    for (float scale : {1.f, 0.f}) {
        SCOPED_TRACE(scale);
        platform::Time::SetTimeScale(scale);
        bool ran = false, resolved = false;
        int actionFrame = -1;
        manager->MakeTransition(Promise<>::Resolved(), [&] {
                    ran = true;
                    EXPECT_EQ(panel->alpha(), 1);
                })
            ->Done([&] { resolved = true; });
        EXPECT_TRUE(manager->IsInTransition());
        bool secondRejected = false;
        // A second request during a transition is rejected inside the call and does not disturb
        // the running one.
        manager->MakeTransition(Promise<>::Resolved(), [] {})->Catch([&](const std::exception_ptr& e) {
            secondRejected = platform::Describe(e).find("Already in transition!") != std::string::npos;
        });
        EXPECT_TRUE(secondRejected);
        std::vector<float> alphas = Run(&ran, &actionFrame);
        // Frames 1 to 4 fade in, and the action runs in frame 4 at full alpha. The panel holds
        // through frame 8, another 0.25 s, then fades out and is inactive in frame 12.
        EXPECT_EQ(alphas, (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1, 1, 1, 1, 1, 0.75f, 0.5f, 0.25f, -1}));
        EXPECT_EQ(actionFrame, 4);
        EXPECT_FALSE(manager->IsInTransition());
        EXPECT_TRUE(resolved);
    }
}

TEST_F(TransitionFixture, WaitsForItsPromiseAndSurvivesAThrowingAction) {
    auto wait = Promise<>::Create();
    std::string failure;
    manager->MakeTransition(wait, [] { throw std::runtime_error("level failed"); })
        ->Catch([&](const std::exception_ptr& e) { failure = platform::Describe(e); });
    // Twenty frames are well past the 12 of a whole transition, so it is the unresolved promise
    // that keeps the panel opaque. The action's exception is already logged by then.
    Frames(20, 0.0625f);
    EXPECT_EQ(panel->alpha(), 1);
    EXPECT_TRUE(manager->IsInTransition());
    EXPECT_EQ(log->Count(LogLevel::Exception), 1u);
    wait->Resolve();
    Frames(6, 0.0625f);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_FALSE(manager->IsInTransition());
    EXPECT_NE(failure.find("level failed"), std::string::npos);
    bool ran = false;
    // A failed transition must leave the manager ready for another, which again takes 12 frames.
    manager->MakeTransition(Promise<>::Resolved(), [&] { ran = true; });
    Frames(12, 0.0625f);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(manager->IsInTransition());
}
