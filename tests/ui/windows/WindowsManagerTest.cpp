// Windows manager: batch timing and hook order, full-screen groups, the queue, the back key and
// close requests, fetching by type and by link with their errors, batches that throw.
#include <gtest/gtest.h>

#include <stdexcept>

#include "ui/windows/FadeWindowAnimation.h"
#include "ui/windows/WindowCover.h"
#include "tests/ui/windows/WindowsFixture.h"

using namespace wintest;
using Strings = std::vector<std::string>;

// With an idle queue the batch begins inside the request: the event, the hook and the first
// animation call at 0 are recorded before ShowNow returns.
TEST_F(WindowsFixture, ShowBatchRunsHooksEventsAndFramesInOrder) {
    Template<FullA>(true);
    Init();
    auto record = [](const char* what) { return [what](IWindow* w) { Calls().push_back(std::string(what) + " " + dynamic_cast<Window*>(w)->gameObject()->name()); }; };
    manager->OnWindowWillBeShown().Subscribe(record("WillBeShown"));
    manager->OnWindowJustEnabled().Subscribe(record("JustEnabled"));
    manager->OnWindowShown().Subscribe(record("Shown"));
    bool shownInCall = false;
    manager->OnWindowWillBeShown().Subscribe([&](IWindow*) { shownInCall = true; });

    FullA* a = ShowNow<FullA>();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(shownInCall);
    EXPECT_TRUE(a->IsShown());
    EXPECT_TRUE(a->gameObject()->activeSelf());
    EXPECT_EQ(TakeCalls(), (Strings{"WillBeShown FullA", "OnStartShowing FullA", "JustEnabled FullA", "ProcessShowing FullA 0"}));
    // Each 0.125 s frame is a quarter of the 0.5 s animation, so three frames reach 0.75 and the
    // batch is still running.
    Frames(3);
    EXPECT_EQ(TakeCalls(), (Strings{"ProcessShowing FullA 0.25", "ProcessShowing FullA 0.5", "ProcessShowing FullA 0.75"}));
    EXPECT_TRUE(manager->IsShowingAnimation());
    Frames(1);
    // The frame that reaches 1 also ends the batch; the window's own hook comes before the
    // manager's event.
    EXPECT_EQ(TakeCalls(), (Strings{"ProcessShowing FullA 1", "OnShown FullA", "Shown FullA"}));
    EXPECT_FALSE(manager->IsShowingAnimation());
}

TEST_F(WindowsFixture, LongFrameOrZeroDurationEndsTheBatchInTheStartingCall) {
    struct Case {
        float step, duration;
        Strings calls;
    };
    // A 0.6 s frame is longer than the 0.5 s duration, so the animation starts at 0 and jumps to
    // 1, limited from 1.2. With a duration of zero there is no call at 0, and the window goes
    // straight to its end state.
    for (const Case& c : {Case{0.6f, 0.5f, {"OnStartShowing PopP", "ProcessShowing PopP 0", "ProcessShowing PopP 1", "OnShown PopP"}},
                          Case{0.125f, 0.f, {"OnStartShowing PopP", "ProcessShowing PopP 1", "OnShown PopP"}}}) {
        SCOPED_TRACE(c.duration);
        WindowsFixture* f = this;
        f->templates.clear();
        PopP* prefab = Template<PopP>(false);
        (void)prefab;
        manager->animationDuration = c.duration;
        // Sets the length of the current frame, which the batch uses for its first advance inside
        // Show.
        runtime.Step(c.step);
        TakeCalls();
        PopP* p = Fetch<PopP>();
        ASSERT_NE(p, nullptr);
        if (p->IsShown()) {  // second round: hide first, without animation
            manager->animationDuration = 0;
            p->Hide();
            Frames(1);
            manager->animationDuration = c.duration;
            runtime.Step(c.step);
            TakeCalls();
        }
        p->Show();
        EXPECT_EQ(TakeCalls(), c.calls);
        EXPECT_FALSE(manager->IsShowingAnimation());
        // The queue is free: a hide starts at the next processing.
        p->Hide();
        // One frame is enough: the hide starts in it, and the step or the zero duration also ends
        // it there.
        Frames(1, c.step);
        EXPECT_FALSE(p->IsShown());
    }
}

TEST_F(WindowsFixture, FadeAnimationFollowsItsHermiteCurve) {
    FullA* prefab = Template<FullA>(true, false);
    prefab->gameObject()->AddComponent<FadeWindowAnimation>();
    prefab->animationObject.Reset(prefab->gameObject());
    Init();
    // With frames of 0.0625 s the animation advances by 0.125 each time, fine enough to look
    // inside the curve.
    runtime.Step(0.0625f);
    FullA* a = ShowNow<FullA>();
    auto* group = a->GetComponent<platform::ui::CanvasGroup>();
    EXPECT_FLOAT_EQ(group->alpha(), 0);
    EXPECT_FLOAT_EQ(a->transform().localScale().x, 1.2f);
    runtime.Step(0.0625f);  // t = 0.125: curve at 0.25
    EXPECT_FLOAT_EQ(group->alpha(), 0.25f);
    // The scale eases while the alpha is linear. At 0.25 the Hermite curve gives 3 * 0.0625 - 2 *
    // 0.015625 = 0.15625, so the scale is 1.2 - 0.2 * 0.15625 = 1.16875.
    EXPECT_NEAR(a->transform().localScale().x, 1.16875f, 1e-5f);
    // Three more steps give 0.125 + 0.375 = 0.5, where the curve has ended; the second half of the
    // animation changes neither value.
    Frames(3, 0.0625f);  // t = 0.5
    EXPECT_FLOAT_EQ(group->alpha(), 1);
    EXPECT_FLOAT_EQ(a->transform().localScale().x, 1);
    Frames(10, 0.0625f);
    EXPECT_FLOAT_EQ(group->alpha(), 1);
    EXPECT_FALSE(manager->IsShowingAnimation());
}

// A full-screen window and the pop-ups above it form a group. A new full-screen window hides the
// whole group, but only the old full-screen window keeps its place in the stack.
TEST_F(WindowsFixture, FullScreenOverFullScreenHidesTheOldGroupAndBringsItBack) {
    Template<FullA>(true);
    Template<FullB>(true);
    Template<PopP>(false);
    Init();
    FullA* a = ShowNow<FullA>();
    Settle();
    PopP* p = ShowNow<PopP>();
    Settle();
    ASSERT_EQ(Stack(), (Strings{"FullA", "PopP"}));
    a->showTopBarBackButton = true;
    TakeCalls();
    // Subscribed after the first two shows have settled, so the list holds only what the next show
    // causes.
    std::vector<std::string> events;
    manager->OnWindowWillBeHidden().Subscribe([&](IWindow* w) { events.push_back("hide " + dynamic_cast<Window*>(w)->gameObject()->name()); });
    manager->OnWindowWillBeShown().Subscribe([&](IWindow* w) { events.push_back("show " + dynamic_cast<Window*>(w)->gameObject()->name()); });

    FullB* b = ShowNow<FullB>();
    // The old group is hidden from the top down before the new window is announced.
    EXPECT_EQ(events, (Strings{"hide PopP", "hide FullA", "show FullB"}));
    Frames(1);
    Strings calls = TakeCalls();
    // Both windows have reached 0.25 after one frame, so the hide and the show run side by side in
    // one batch.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "ProcessHiding FullA 0.25"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "ProcessShowing FullB 0.25"), calls.end());
    Settle();
    EXPECT_FALSE(p->IsShown());
    EXPECT_FALSE(a->IsShown());
    EXPECT_TRUE(b->IsShown());
    EXPECT_EQ(Stack(), (Strings{"FullA", "FullB"}));

    b->showTopBarBackButton = true;
    // Closing the upper full-screen window brings back the one below it. The pop-up left the stack
    // when its group was covered, so it stays hidden.
    PressBack();
    Settle();
    EXPECT_FALSE(b->IsShown());
    EXPECT_TRUE(a->IsShown());
    EXPECT_FALSE(p->IsShown());
    EXPECT_EQ(Stack(), (Strings{"FullA"}));
}

// With no full-screen window underneath, nothing is kept for a return: the pop-ups leave the stack
// for good.
TEST_F(WindowsFixture, FullScreenOverPopUpsOnlyEmptiesThem) {
    Template<PopP>(false);
    Template<PopQ>(false);
    Template<FullA>(true);
    Init();
    PopP* p = ShowNow<PopP>();
    Settle();
    PopQ* q = ShowNow<PopQ>();
    Settle();
    TakeCalls();
    ShowNow<FullA>();
    EXPECT_EQ(TakeCalls().front(), "OnStartHiding PopQ");
    Settle();
    EXPECT_FALSE(p->IsShown());
    EXPECT_FALSE(q->IsShown());
    EXPECT_EQ(Stack(), (Strings{"FullA"}));
}

TEST_F(WindowsFixture, QueueStartsOneActionAtATimeAndOnlyWhenIdle) {
    Template<PopP>(false);
    Template<PopQ>(false);
    Init();
    // Fetching loads the windows without showing them, so the two Show calls below are the first
    // actions in the queue.
    PopP* p = Fetch<PopP>();
    PopQ* q = Fetch<PopQ>();
    p->Show();
    q->Show();
    Strings calls = TakeCalls();
    EXPECT_EQ(calls.front(), "OnStartShowing PopP");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "OnStartShowing PopQ"), 0);
    int frames = 0;
    // Collects the log frame by frame so that the order across frames is kept. The limit of 20
    // frames ends the loop if the first batch never finishes.
    while (std::find(calls.begin(), calls.end(), "OnShown PopP") == calls.end() && frames < 20) {
        Frames(1);
        ++frames;
        Strings more = TakeCalls();
        calls.insert(calls.end(), more.begin(), more.end());
    }
    auto shownP = std::find(calls.begin(), calls.end(), "OnShown PopP");
    ASSERT_NE(shownP, calls.end());
    // The search stops at P's end, so getting that position back means that Q had not started
    // before it.
    EXPECT_EQ(std::find(calls.begin(), shownP, "OnStartShowing PopQ"), shownP);  // not before P's end
    // The next action may start in the frame that ends the batch or in the one after it; both are
    // accepted.
    if (std::find(shownP, calls.end(), "OnStartShowing PopQ") == calls.end()) {
        Frames(1);
        calls = TakeCalls();
        EXPECT_NE(std::find(calls.begin(), calls.end(), "OnStartShowing PopQ"), calls.end());
    }
    Settle();
    TakeCalls();
    int events = 0;
    manager->OnWindowWillBeShown().Subscribe([&](IWindow*) { ++events; });
    manager->OnWindowShown().Subscribe([&](IWindow*) { ++events; });
    // Showing a window that is already shown must cause no event, no hook and no animation call.
    p->Show();
    Settle();
    EXPECT_EQ(events, 0);
    EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(WindowsFixture, BackKeySkipsNonClosableLayersAndIsIgnoredWhileAnimating) {
    HudW* hudTemplate = Template<HudW>(true);
    hudTemplate->canvasType = CanvasType::HUD;
    PopQ* qTemplate = Template<PopQ>(false);
    qTemplate->showTopBarBackButton = true;  // closable
    Template<PopP>(false);
    Init();
    HudW* hud = ShowNow<HudW>();
    Settle();
    PopQ* q = ShowNow<PopQ>();
    Settle();
    TakeCalls();

    PressBack();
    Strings calls = TakeCalls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "OnStartHiding PopQ"), calls.end());
    // The window leaves the stack when its hide starts, not when the animation ends, so this holds
    // before Settle.
    EXPECT_TRUE(Stack().empty());
    EXPECT_EQ(Stack(CanvasType::HUD), (Strings{"HudW"}));
    Settle();
    EXPECT_FALSE(q->IsShown());
    EXPECT_TRUE(hud->IsShown());

    // While a batch animates the back key does nothing and queues nothing.
    q->Show();
    ASSERT_TRUE(manager->IsShowingAnimation());
    PressBack();
    PressBack();
    // The presses are dropped, not stored. A queued close would hide Q during the frames that
    // follow.
    EXPECT_EQ(manager->QueuedActionCount(), 0);
    Settle();
    EXPECT_TRUE(q->IsShown());

    // A cover click still closes a pop-up the back key cannot.
    PopP* p = ShowNow<PopP>();
    Settle();
    GameObject* cover = GameObject::Create<platform::ui::RectTransform>("Cover", &p->transform());
    platform::ui::PointerEventData click;
    // The cover is a child of the pop-up and is given no other link to it. P lacks the back button
    // flag, so the back key would not close it.
    cover->AddComponent<WindowCover>()->OnPointerClick(click);
    Settle();
    EXPECT_FALSE(p->IsShown());
}

TEST_F(WindowsFixture, HidePromiseResolvesAtTheNextHide) {
    Template<PopP>(false);
    Init();
    PopP* p = ShowNow<PopP>();
    Settle();
    int resolved = 0;
    p->HidePromise()->Done([&] { ++resolved; });
    p->Hide();
    // A hide does its work at the next processing of the queue, so the promise is still open right
    // after the call.
    EXPECT_EQ(resolved, 0);  // queued only
    Settle();
    EXPECT_EQ(resolved, 1);
    // Asked for after the window is already hidden, the promise waits for a future hide and does
    // not resolve for the past one.
    p->HidePromise()->Done([&] { ++resolved; });
    Settle();
    EXPECT_EQ(resolved, 1);
}

TEST_F(WindowsFixture, FetchErrorsSettleWithTheirMessages) {
    Template<PopP>(false);
    Template<PopQ>(false, true, "Windows/Other");
    Template<Unmarked>(false, true, "Windows/Unmarked");
    Init();

    std::string error;
    auto failure = [&error](const std::exception_ptr& e) { error = platform::Describe(e); };
    // The class has no singleton folder, so it has no address to load by type, although a template
    // for it is in the map.
    manager->GetWindow<Unmarked>()->Catch(failure);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "<b>Cannot load singleton Window of type Unmarked. Add [AddrSingleton] attribute to it in order to load it using its type.</b>"));
    EXPECT_NE(error.find("[AddrSingleton]"), std::string::npos);

    ASSERT_NE(Fetch<PopP>(), nullptr);
    WindowLink link("Windows/PopP");
    int rejections = 0;
    error.clear();
    // The link names the address from which the singleton was already loaded. The load goes ahead,
    // the second instance is refused, and the request is rejected once instead of being tried
    // again.
    manager->GetWindow<PopP>(&link)->Catch([&](const std::exception_ptr& e) {
        ++rejections;
        failure(e);
    });
    EXPECT_EQ(rejections, 1);
    EXPECT_EQ(loads["Windows/PopP"], 2);  // once by type, once by link: no loop
    EXPECT_EQ(log->Count(LogLevel::Error), 2u);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Ignoring window PopP of type PopP. There can only be one singleton window type at a time!"));
    EXPECT_NE(error.find("There can only be one singleton window type at a time!"), std::string::npos);

    // A link whose instance is of another class.
    WindowLink other("Windows/Other");
    ASSERT_NE(Fetch<PopQ>(&other), nullptr);
    error.clear();
    // The link's window is already loaded as a PopQ, so the request fails on the type.
    manager->GetWindow<PopP>(&other)->Catch(failure);
    EXPECT_NE(error.find("Trying to cast window of type PopQ to type PopP"), std::string::npos);

    // A template by type whose window is of another class settles too.
    templates["Windows/FullA"] = templates["Windows/Other"];
    error.clear();
    manager->GetWindow<FullA>()->Catch(failure);
    EXPECT_NE(error.find("Trying to cast window of type PopQ to type FullA"), std::string::npos);
    // A wrong type found under the class address must not start another load.
    EXPECT_EQ(loads["Windows/FullA"], 1);

    // An empty link is a link: it fails its load.
    WindowLink empty("null");
    error.clear();
    // The pointer is not null, so the fetch goes by the link and does not fall back to the PopP
    // already loaded by type.
    manager->GetWindow<PopP>(&empty)->Catch(failure);
    EXPECT_NE(error.find("Link doesn't have any value"), std::string::npos);

    // Showing nothing.
    manager->Show(static_cast<Window*>(nullptr));
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Cannot show window! Argument is null"));
}

TEST_F(WindowsFixture, MissingLayerCanvasIsCreatedWithAWarning) {
    // Must happen before Init, so that the manager finds no active overlay canvas.
    managerObject->transform().GetChild(2)->gameObject()->SetActive(false);  // the overlay canvas
    Init();
    IRootCanvas* overlay = manager->GetRootCanvas(CanvasType::Overlay);
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "Canvas root of type Overlay not found. Creating default one"));
    // The fixture's own canvas is named "OverlayCanvas", so this name shows that a new one was
    // made. The second lookup must return that same canvas.
    EXPECT_EQ(dynamic_cast<RootCanvas*>(overlay)->gameObject()->name(), "Overlays");
    EXPECT_EQ(manager->GetRootCanvas(CanvasType::Overlay), overlay);
}

TEST_F(WindowsFixture, ThrowingHookDoesNotFreezeTheQueue) {
    Template<Throwing>(false);
    Template<PopP>(false);
    Init();
    Throwing* t = Fetch<Throwing>();
    PopP* p = Fetch<PopP>();
    // The queue is idle, so the batch starts inside Show and the exception reaches the caller
    // directly. The failed batch must not count as running, or the next show would wait for ever.
    EXPECT_THROW(t->Show(), std::runtime_error);
    EXPECT_FALSE(manager->IsShowingAnimation());
    p->Show();
    Settle();
    EXPECT_TRUE(p->IsShown());
}
