/*
 * Checks which object a pointer event reaches and in what order the handlers hear about it. The
 * Raycasts fixture stacks two buttons and counts their clicks, which shows what is hit, what
 * blocks and what lets through; the Dispatch fixture hangs Recorder components on objects that
 * write to one shared log, so that whole event sequences can be compared. Most tests call the
 * event system directly, while those that set driveFromInput push raw input into the InputSystem
 * and step frames to have it delivered. Click counts and logs add up over a test unless it clears
 * them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/base/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventInterfaces.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/Text.h"

using namespace uitest;

namespace {

// Records every pointer event it receives, by name.
struct Recorder : Component,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler,
                  IPointerEnterHandler,
                  IPointerExitHandler,
                  IBeginDragHandler,
                  IDragHandler,
                  IEndDragHandler,
                  IScrollHandler {
    // Owned by the test and set from outside. It must be set before the first event arrives,
    // because the handlers use it unchecked.
    std::vector<std::string>* log = nullptr;
    // The object's name goes in front so that several recorders can share one log and their
    // relative order stays visible.
    void Add(const char* what) { log->push_back(name() + ":" + what); }
    void OnPointerDown(PointerEventData&) override { Add("down"); }
    void OnPointerUp(PointerEventData&) override { Add("up"); }
    void OnPointerClick(PointerEventData&) override { Add("click"); }
    void OnPointerEnter(PointerEventData&) override { Add("enter"); }
    void OnPointerExit(PointerEventData&) override { Add("exit"); }
    void OnBeginDrag(PointerEventData&) override { Add("begin"); }
    // Logs the horizontal part of the move since the previous pointer position, cut to a whole
    // number; the vertical part is dropped.
    void OnDrag(PointerEventData& e) override { log->push_back(name() + ":drag " + std::to_string(int(e.delta.x))); }
    void OnEndDrag(PointerEventData&) override { Add("end"); }
    void OnScroll(PointerEventData&) override { Add("scroll"); }
};

// Two buttons of the same size at the same place, with Top in front of Below. Top sits in a Group
// that has no graphic, so a test can put a CanvasGroup above Top without touching Below.
struct Raycasts : UiFixture {
    int belowClicks = 0, topClicks = 0;
    GameObject* below = nullptr;
    GameObject* top = nullptr;
    Button* belowButton = nullptr;
    Button* topButton = nullptr;
    GameObject* group = nullptr;

    Raycasts() {
        below = Box("Below", {100, 100}, {80, 40});
        below->AddComponent<Image>();
        belowButton = below->AddComponent<Button>();
        belowButton->onClick.Subscribe([this] { ++belowClicks; });
        group = Box("Group", {100, 100}, {80, 40});
        // The position is relative to the group's centre, so Top covers x 60 to 140 and y 80 to
        // 120, exactly like Below.
        top = Box("Top", {0, 0}, {80, 40}, group);
        top->AddComponent<Image>();
        topButton = top->AddComponent<Button>();
        topButton->onClick.Subscribe([this] { ++topClicks; });
    }
};

TEST_F(Raycasts, ClickAtTheCentreReachesTheTopButtonOnce) {
    events->Click({100, 100});
    EXPECT_EQ(topClicks, 1);
    EXPECT_EQ(belowClicks, 0);
    // Outside both: nothing.
    events->Click({10, 10});
    EXPECT_EQ(topClicks, 1);
    EXPECT_EQ(belowClicks, 0);
    // A press inside and a release outside is no click.
    events->PointerDown({100, 100});
    // The release is far from both buttons, so the press is given up and the count stays at the
    // one click from before.
    events->PointerUp({300, 250});
    EXPECT_EQ(topClicks, 1);
}

TEST_F(Raycasts, WhatTheTopButtonLetsThrough) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture and reach the
        // fixture through their argument instead.
        void (*setUp)(Raycasts&);
        int top, below;
    };
    // The expected counts tell two outcomes apart: 0 and 1 means the click falls through to Below,
    // 0 and 0 means Top still takes it and nothing happens.
    const Case cases[] = {
        {"group stops blocking", [](Raycasts& t) { t.group->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); }, 0, 1},
        {"inactive", [](Raycasts& t) { t.top->SetActive(false); }, 0, 1},
        {"image not a raycast target", [](Raycasts& t) { t.top->GetComponent<Image>()->SetRaycastTarget(false); }, 0, 1},
        {"image disabled", [](Raycasts& t) { t.top->GetComponent<Image>()->SetEnabled(false); }, 0, 1},
        // Still hit, so it takes the click, but it does nothing with it.
        {"not interactable", [](Raycasts& t) { t.topButton->SetInteractable(false); }, 0, 0},
        {"group not interactable", [](Raycasts& t) { t.group->AddComponent<CanvasGroup>()->SetInteractable(false); }, 0, 0},
        {"button disabled", [](Raycasts& t) { t.topButton->SetEnabled(false); }, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh objects for each case.
        Raycasts* self = this;
        self->top->SetActive(true);
        c.setUp(*self);
        // The counters keep running across cases, so each case starts them again from zero.
        topClicks = belowClicks = 0;
        events->Click({100, 100});
        EXPECT_EQ(topClicks, c.top);
        EXPECT_EQ(belowClicks, c.below);
        // Undo.
        top->SetActive(true);
        // Destroyed at once because no frame is stepped between cases; a group that lingered would
        // still affect the next case's click.
        if (auto* g = group->GetComponent<CanvasGroup>()) Object::DestroyImmediate(g);
        top->GetComponent<Image>()->SetRaycastTarget(true);
        top->GetComponent<Image>()->SetEnabled(true);
        topButton->SetInteractable(true);
        topButton->SetEnabled(true);
    }
}

TEST_F(Raycasts, BlockingOffHoldsForTheWholeSubtreeUnlessAGroupIgnoresItsParents) {
    auto* outer = group->AddComponent<CanvasGroup>();
    // This reaches Top through its parent, although the group on Top itself still blocks, so the
    // first click lands on Below.
    outer->SetBlocksRaycasts(false);
    auto* own = top->AddComponent<CanvasGroup>();
    events->Click({100, 100});
    EXPECT_EQ(belowClicks, 1);
    // Cuts Top off from the outer group. Its own setting counts alone now, and Top takes the
    // second click.
    own->SetIgnoreParentGroups(true);
    events->Click({100, 100});
    EXPECT_EQ(topClicks, 1);
}

TEST_F(Raycasts, CanvasesAreHitFromTheHighestSortingOrder) {
    GameObject* overlayObject = GameObject::Create<RectTransform>("Overlay");
    auto* overlay = overlayObject->AddComponent<Canvas>();
    int overlayClicks = 0;
    // Anchored to the overlay's lower-left corner with a central pivot, so its middle is at (100,
    // 100), right over the two buttons.
    GameObject* cover = Make("Cover", {0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100}, {40, 40}, overlayObject);
    cover->AddComponent<Image>();
    cover->AddComponent<Button>()->onClick.Subscribe([&] { ++overlayClicks; });
    // Below the fixture's canvas at first, so Top wins the same click that Cover gets once the
    // order is raised to 5.
    overlay->SetSortingOrder(-1);
    events->Click({100, 100});
    EXPECT_EQ(topClicks, 1);
    overlay->SetSortingOrder(5);
    events->Click({100, 100});
    EXPECT_EQ(overlayClicks, 1);
    // A disabled raycaster takes its canvas out.
    overlayObject->AddComponent<GraphicRaycaster>()->SetEnabled(false);
    events->Click({100, 100});
    // Counted over the whole test: the first and the third click reached Top, the second went to
    // the overlay.
    EXPECT_EQ(topClicks, 2);
}

TEST_F(Raycasts, ClippedPartsAreNotHit) {
    GameObject* viewport = Box("Viewport", {300, 100}, {50, 50});
    viewport->AddComponent<RectMask2D>();
    // Spans x 200 to 400, while the viewport shows 275 to 325. At x = 350 the button's rect
    // contains the point but the mask has cut it away.
    GameObject* inside = Box("Inside", {0, 0}, {200, 20}, viewport);
    inside->AddComponent<Image>();
    int clicks = 0;
    inside->AddComponent<Button>()->onClick.Subscribe([&] { ++clicks; });
    events->Click({350, 100});  // on the button, outside the viewport
    EXPECT_EQ(clicks, 0);
    events->Click({300, 100});
    EXPECT_EQ(clicks, 1);
}

TEST_F(Raycasts, OverUiFollowsThePointer) {
    GameObject* labelObject = Box("Label", {300, 250}, {100, 30});
    labelObject->AddComponent<Text>()->SetText("Hello");
    // The second argument tells whether the button is held; this is a plain hover.
    events->PointerMove({300, 250}, false);
    EXPECT_TRUE(events->IsPointerOverGameObject());
    // Takes a point of its own, whereas IsPointerOverGameObject answers for the pointer's last
    // position.
    EXPECT_TRUE(events->IsPointerOverUI({300, 250}));
    events->PointerMove({20, 280}, false);
    EXPECT_FALSE(events->IsPointerOverGameObject());
    EXPECT_FALSE(events->IsPointerOverUI({20, 280}));
    // A label that is no raycast target is not "UI under the pointer".
    labelObject->GetComponent<Text>()->SetRaycastTarget(false);
    // No pointer move is needed after the change, since the query looks at the given point afresh.
    EXPECT_FALSE(events->IsPointerOverUI({300, 250}));
}

// Reports its target for whatever point it is asked about, so only the order among raycasters
// decides whether the target gets the event.
struct FakeRaycaster : IRaycaster {
    GameObject* target = nullptr;
    void Raycast(Vector2, std::vector<RaycastResult>& results) override {
        RaycastResult r;
        r.gameObject = target;
        r.distance = 5;
        results.push_back(r);
    }
};

TEST_F(Raycasts, SecondaryRaycastersComeAfterTheUi) {
    std::vector<std::string> log;
    GameObject* cube = GameObject::Create("Cube");
    cube->AddComponent<Recorder>()->log = &log;
    FakeRaycaster fake;
    fake.target = cube;
    events->AddRaycaster(&fake);
    events->Click({100, 100});  // the button is in front
    EXPECT_EQ(topClicks, 1);
    // The cube was hit at this point too, but a hit behind the front one gets no events, not even
    // an enter.
    EXPECT_TRUE(log.empty());
    events->Click({10, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"Cube:enter", "Cube:down", "Cube:up", "Cube:click"}));
    EXPECT_FALSE(events->IsPointerOverGameObject());  // a 3D hit is not UI
    // The event system was given the address of a local object, so it has to be taken out before
    // the test returns.
    events->RemoveRaycaster(&fake);
}

struct Dispatch : UiFixture {
    std::vector<std::string> log;
    // Adds a recorder already connected to the fixture's log, so that no event can find its log
    // pointer null.
    Recorder* Rec(GameObject* go) {
        auto* r = go->AddComponent<Recorder>();
        r->log = &log;
        return r;
    }
};

TEST_F(Dispatch, EventsGoToTheFirstHandlerUpTheChain) {
    GameObject* panel = Box("Panel", {200, 150}, {200, 200});
    Rec(panel);
    // The panel has no graphic and cannot be hit by itself. The icon is hit, has no handler, and
    // the events climb to the panel.
    GameObject* icon = Box("Icon", {0, 0}, {50, 50}, panel);
    icon->AddComponent<Image>();
    events->PointerMove({200, 150}, false);
    events->Click({200, 150});
    // Outside the panel, which spans x 100 to 300 and y 50 to 250.
    events->PointerMove({390, 290}, false);
    EXPECT_EQ(log, (std::vector<std::string>{"Panel:enter", "Panel:down", "Panel:up", "Panel:click", "Panel:exit"}));
}

TEST_F(Dispatch, MovingBetweenSiblingsExitsOneAndEntersTheOther) {
    GameObject* parent = Box("Parent", {200, 150}, {300, 100});
    parent->AddComponent<Image>();
    Rec(parent);
    GameObject* a = Box("A", {-100, 0}, {50, 50}, parent);
    a->AddComponent<Image>();
    Rec(a);
    GameObject* b = Box("B", {100, 0}, {50, 50}, parent);
    b->AddComponent<Image>();
    Rec(b);
    events->PointerMove({100, 150}, false);
    events->PointerMove({300, 150}, false);
    // Between the two children but still on the parent's image: B is left, and the parent, entered
    // since the first move, hears nothing.
    events->PointerMove({200, 150}, false);
    events->PointerMove({300, 150}, false);
    events->PointerMove({5, 5}, false);  // off everything: deepest first
    EXPECT_EQ(log, (std::vector<std::string>{"A:enter", "Parent:enter", "A:exit", "B:enter", "B:exit", "B:enter",
                                             "B:exit", "Parent:exit"}));
}

TEST_F(Dispatch, DragStartsPastTheThresholdAndCancelsTheClick) {
    GameObject* area = Box("Area", {200, 150}, {300, 200});
    area->AddComponent<Image>();
    Rec(area);
    events->pixelDragThreshold = 10;
    events->PointerDown({100, 150});
    events->PointerMove({105, 150}, true);  // within the threshold
    // Now 20 from the press and past the threshold of 10, so the drag begins. Its first delta is
    // 120 - 105 = 15, counted from the last move and not from the press.
    events->PointerMove({120, 150}, true);
    events->PointerMove({150, 150}, true);
    events->PointerUp({150, 150});
    // Area handles both the press and the drag, so it keeps its press and still gets a click,
    // which comes between the up and the end of the drag.
    EXPECT_EQ(log, (std::vector<std::string>{"Area:enter", "Area:down", "Area:begin", "Area:drag 15", "Area:drag 30",
                                             "Area:up", "Area:click", "Area:end"}));
    // A pure drag handler under a clickable one: once dragging, the clickable one is let go.
    log.clear();
    // The button on the child takes the press, but it has no drag handler, so the drag goes to
    // Area above it.
    GameObject* child = Box("Child", {0, 0}, {100, 100}, area);
    child->AddComponent<Image>();
    int clicks = 0;
    child->AddComponent<Button>()->onClick.Subscribe([&] { ++clicks; });
    events->PointerDown({200, 150});
    events->PointerMove({240, 150}, true);
    // Still on the child, which reaches to x = 250. The click is missing because of the drag, not
    // because of where the pointer was released.
    events->PointerUp({240, 150});
    EXPECT_EQ(clicks, 0);
    events->Click({200, 150});
    EXPECT_EQ(clicks, 1);
}

TEST_F(Dispatch, ALiftedFingerLeavesEverythingAndAThrowingHandlerIsLogged) {
    GameObject* area = Box("Area", {200, 150}, {300, 200});
    area->AddComponent<Image>();
    Rec(area);
    // Pointer 0 is a finger. It hovers nowhere once lifted, so the release is followed by an exit
    // and its data is dropped.
    events->PointerDown({200, 150}, 0);
    events->PointerUp({200, 150}, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"Area:enter", "Area:down", "Area:up", "Area:click", "Area:exit"}));
    EXPECT_EQ(events->pointerData(0), nullptr);

    ScopedLogCapture capture;
    auto* button = area->AddComponent<Button>();
    int after = 0;
    // The exception has to be caught around this one handler, or the button added next would never
    // be called.
    button->onClick.Subscribe([] { throw std::runtime_error("boom"); });
    area->AddComponent<Button>()->onClick.Subscribe([&] { ++after; });
    events->Click({200, 150});
    EXPECT_EQ(after, 1);  // the second button on the object still hears the click
    EXPECT_EQ(capture->Count(LogLevel::Exception), 1u);
}

TEST_F(Dispatch, AClickThatDestroysItsButtonIsSafe) {
    GameObject* panel = Box("Panel", {200, 150}, {300, 200});
    panel->AddComponent<Image>();
    Rec(panel);
    GameObject* close = Box("Close", {0, 0}, {50, 50}, panel);
    close->AddComponent<Image>();
    Rec(close);
    // Runs in the middle of the click's dispatch. The recorder was added before this button, so it
    // logs the click before the object goes away.
    close->AddComponent<Button>()->onClick.Subscribe([&] { Object::DestroyImmediate(close); });
    events->PointerMove({200, 150}, false);
    events->Click({200, 150});
    // Where Close used to be there is now the panel, which was already entered, so this move logs
    // nothing.
    events->PointerMove({210, 150}, false);
    events->PointerMove({390, 290}, false);
    runtime.Step(1 / 60.0f);
    // Close gets no exit, as its recorder was destroyed with it; the panel still gets its own exit
    // later.
    EXPECT_EQ(log, (std::vector<std::string>{"Close:enter", "Panel:enter", "Close:down", "Close:up", "Close:click",
                                             "Panel:exit"}));
}

TEST_F(Dispatch, WheelGoesToTheScrollHandler) {
    GameObject* area = Box("Area", {200, 150}, {300, 200});
    area->AddComponent<Image>();
    Rec(area);
    // Scrolling also places the pointer, which is why an enter comes before the scroll.
    events->Scroll({200, 150}, {0, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"Area:enter", "Area:scroll"}));
}

// The app feeds the mouse from a frame hook before the components' updates; the event system that
// also drives itself from the input layer must not feed it a second time in that frame (the wheel
// would scroll twice, a drag would see a second move of zero).
TEST_F(Dispatch, TheMouseIsFedOnceAFrame) {
    GameObject* area = Box("Area", {200, 150}, {300, 200});
    area->AddComponent<Image>();
    Rec(area);
    InputSystem& input = InputSystem::Main();
    input.AttachTo(runtime);
    events->driveFromInput = true;
    // Captured by reference, so the test can silence the hook later without removing it.
    bool hooked = true;
    runtime.AddHook(FrameSlot::UiPointer, [&] {
        if (!hooked) return;
        // Pointer id -1 with the mouse's position, button and wheel, taken from the same input
        // layer that the event system would read by itself.
        events->ProcessPointer({-1, input.mousePosition(), input.GetMouseButton(0), input.mouseScrollDelta(), true});
    });
    input.PushPointerMove(200, 150);
    input.PushScroll(0, 1);
    runtime.Step(1 / 60.0f);
    // Both feeders were active in this frame. Had the second one been let through, the log would
    // hold another scroll.
    EXPECT_EQ(log, (std::vector<std::string>{"Area:enter", "Area:scroll"}));
    // Without the hook the event system feeds itself.
    hooked = false;
    input.PushScroll(0, 1);
    runtime.Step(1 / 60.0f);
    // One more scroll for one more frame, and no new enter because the pointer has not moved.
    EXPECT_EQ(log, (std::vector<std::string>{"Area:enter", "Area:scroll", "Area:scroll"}));
}

TEST_F(Dispatch, DestroyingThePressedObjectMidPressIsSafe) {
    GameObject* area = Box("Area", {200, 150}, {300, 200});
    area->AddComponent<Image>();
    Rec(area);
    events->PointerDown({200, 150});
    // The event system still remembers this object as pressed and hovered. The move and the
    // release that follow must cope with that.
    Object::DestroyImmediate(area);
    events->PointerMove({220, 150}, true);
    events->PointerUp({220, 150});
    // Neither an up nor an exit is logged, since the recorder that would write them is gone.
    EXPECT_EQ(log, (std::vector<std::string>{"Area:enter", "Area:down"}));
}

}  // namespace

namespace {

TEST_F(Raycasts, DrivenByTheInputLayer) {
    InputSystem& input = InputSystem::Main();
    input.AttachTo(runtime);
    events->driveFromInput = true;
    // Press and release are queued before the same frame, yet they are delivered over two steps,
    // so a quick tap is still seen as held for one frame.
    input.PushPointerDown(100, 100);
    input.PushPointerUp(100, 100);
    runtime.Step(1 / 60.0f);  // held
    EXPECT_EQ(topClicks, 0);
    runtime.Step(1 / 60.0f);  // released
    EXPECT_EQ(topClicks, 1);
    EXPECT_TRUE(input.IsPointerOverUi());
    input.PushPointerMove(10, 10);
    runtime.Step(1 / 60.0f);
    EXPECT_FALSE(input.IsPointerOverUi());
    EXPECT_TRUE(input.IsPointOverUi({100, 100}));
    // Editing keys reach the selected input field.
    GameObject* fieldObject = Box("Field", {300, 50}, {100, 30});
    fieldObject->AddComponent<Image>();
    auto* field = fieldObject->AddComponent<InputField>();
    field->SetText("abc");
    input.PushPointerDown(300, 50);
    input.PushPointerUp(300, 50);
    // Two frames again, one for the press and one for the release; the field has focus after them.
    runtime.StepFrames(2, 1 / 60.0f);
    ASSERT_TRUE(field->isFocused());
    events->SendTextInput("d");
    input.PushKey(KeyCode::Backspace, true);
    input.PushKey(KeyCode::Backspace, false);
    runtime.StepFrames(2, 1 / 60.0f);
    // The typed "d" goes in at the caret and Backspace removes it again, so the text ends as it
    // began wherever the caret was.
    EXPECT_EQ(field->text(), "abc");
    input.PushKey(KeyCode::Return, true);
    runtime.Step(1 / 60.0f);
    EXPECT_FALSE(field->isFocused());
    // Without an event system nothing is UI.
    events->SetEnabled(false);
    EXPECT_FALSE(input.IsPointOverUi({100, 100}));
}

}  // namespace

// The raycast walk skips subtrees without a graphic; every way a graphic can come into such a
// subtree is seen at the next raycast.
TEST_F(Raycasts, AGraphicThatComesIntoAnEmptySubtreeIsHit) {
    GameObject* holder = Box("Holder", {300, 200}, {60, 60});
    GameObject* inner = Box("Inner", {0, 0}, {60, 60}, holder);
    GameObject* hidden = Box("Hidden", {300, 50}, {60, 60});
    hidden->AddComponent<Image>();
    hidden->SetActive(false);
    // Created with no parent, so it lies under no canvas and cannot be hit until it is moved below
    // the holder.
    GameObject* elsewhere = GameObject::Create<RectTransform>("Elsewhere");
    elsewhere->AddComponent<Image>();
    // Gives the names of all hits at a point, front to back.
    auto hitNames = [&](Vector2 point) {
        std::vector<std::string> names;
        for (const RaycastResult& r : events->RaycastAll(point)) names.push_back(r.gameObject->name());
        return names;
    };
    using Names = std::vector<std::string>;
    // Asked before a graphic is added, so the walk has already seen the subtree empty and a
    // remembered answer would show up in the next check.
    EXPECT_EQ(hitNames({300, 200}), Names{});  // nothing to hit below the holder yet

    inner->AddComponent<Image>();  // a graphic added to an active object
    EXPECT_EQ(hitNames({300, 200}), Names{"Inner"});
    inner->GetComponent<Image>()->SetEnabled(false);
    EXPECT_EQ(hitNames({300, 200}), Names{});
    inner->GetComponent<Image>()->SetEnabled(true);  // enabled again
    EXPECT_EQ(hitNames({300, 200}), Names{"Inner"});

    EXPECT_EQ(hitNames({300, 50}), Names{});
    hidden->SetActive(true);  // activated
    EXPECT_EQ(hitNames({300, 50}), Names{"Hidden"});

    // Moved under the holder from outside the canvas.
    elsewhere->transform().SetParent(&holder->transform(), false);
    RectTransform& moved = Rt(elsewhere);
    moved.SetAnchorMin({0.5f, 0.5f});
    moved.SetAnchorMax({0.5f, 0.5f});
    moved.SetAnchoredPosition({0, 0});
    moved.SetSizeDelta({20, 20});
    // Elsewhere was added to the holder after Inner, so it lies in front and comes first.
    EXPECT_EQ(hitNames({300, 200}), (Names{"Elsewhere", "Inner"}));
}

// A canvas's raycaster is looked up once per component list: one added, disabled or destroyed
// later is seen.
TEST_F(Raycasts, TheCanvasRaycasterFollowsItsComponentList) {
    // The canvas has no raycaster component yet and is hit all the same; this first query also
    // makes the lookup happen before the list changes.
    EXPECT_FALSE(events->RaycastAll({100, 100}).empty());
    auto* raycaster = canvasObject->AddComponent<GraphicRaycaster>();
    EXPECT_FALSE(events->RaycastAll({100, 100}).empty());
    raycaster->SetEnabled(false);
    EXPECT_TRUE(events->RaycastAll({100, 100}).empty());
    Object::DestroyImmediate(raycaster);
    // With the disabled raycaster destroyed, the canvas is back to being hit without one.
    EXPECT_FALSE(events->RaycastAll({100, 100}).empty());
}
