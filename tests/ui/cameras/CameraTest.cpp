// Camera handlers: the drag's clamp, threshold and glide, the scroll's view size by aspect ratio
// and its clamp on an empty range, and the anchor placed on aspect changes only.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/input/InputSystem.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/cameras/CameraAnchor.h"
#include "ui/cameras/CameraDrag.h"
#include "ui/cameras/CameraScroll.h"

using namespace vantor::core;
using platform::GameObject;
using platform::Vector3;
using uitest::UiTest;

namespace {

// Drives the camera handlers through app states and timed frames and compares positions and view
// sizes with numbers worked out by hand. The fixture builds one orthographic main camera on a 100
// x 100 screen. The drag and scroll tests then create a handler, fill in its fields where needed,
// activate it and switch the app to ModulesInitialized, in that order, because the view size is
// set only on that state. Pointer input is pushed before the Step that should see it. Screen size
// and input are global, so the destructor puts them back for the next test.
class Cameras : public UiTest {
protected:
    Cameras() {
        platform::Screen::SetResolution(100, 100);
        GameObject* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        camera = go->AddComponent<platform::Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(3);
        camera->SetAspect(0.5f);
    }
    ~Cameras() override {
        platform::InputSystem::Main().Reset();
        platform::Screen::SetResolution(platform::Screen::DefaultWidth, platform::Screen::DefaultHeight);
    }
    // Creates the handler's object inactive, so a test can still set fields such as the bounds
    // before SetActive(true) starts the component. The default z of -10 is the depth the clamp is
    // later expected to keep.
    template <typename T>
    T* Handler(Vector3 position = {0, 0, -10}) {
        GameObject* go = GameObject::Create("Handler", nullptr, nullptr, false);
        go->transform().SetPosition(position);
        T* handler = go->AddComponent<T>();
        return handler;
    }
    platform::InputSystem& input() { return platform::InputSystem::Main(); }
    platform::Camera* camera = nullptr;
};

TEST_F(Cameras, DragKeepsTheViewInsideItsBounds) {
    auto* drag = Handler<CameraDrag>();
    drag->bounds = platform::Bounds(Vector3::zero(), {20, 10, 0});
    drag->gameObject()->SetActive(true);
    EXPECT_EQ(camera->orthographicSize(), 3.0f);  // set once modules are initialised
    SetState(AppState::ModulesInitialized);
    EXPECT_EQ(camera->orthographicSize(), 5.0f);
    struct Case {
        Vector3 in, out;
    };
    // The bounds reach 10 to each side and 5 up and down. At size 5 and aspect 0.5 the view is 2.5
    // by 5 in half extents, so x may go to 10 - 2.5 = 7.5 and y has no room left but 0. The
    // result's z is the handler's -10, not the input's 1.
    for (const Case& c : {Case{{100, 3, 1}, {7.5f, 0, -10}}, Case{{-100, -3, 1}, {-7.5f, 0, -10}},
                          Case{{1, 1, 1}, {1, 0, -10}}}) {
        EXPECT_EQ(drag->GetClampedPosition(c.in), c.out);
    }
}

TEST_F(Cameras, DragNeedsItsThresholdThenGlidesOnAndSlowsAfterRelease) {
    auto* drag = Handler<CameraDrag>({0, 0, -10});
    drag->bounds = platform::Bounds(Vector3::zero(), {100, 100, 0});
    drag->gameObject()->SetActive(true);
    SetState(AppState::ModulesInitialized);
    platform::Transform& t = drag->transform();
    const float frame = 0.02f;
    input().PushPointerDown(50, 50);
    Step(frame);
    EXPECT_TRUE(drag->Dragging());
    input().PushPointerMove(50, 51);  // 0.1 world units: squared travel 0.01, below the threshold
    Step(frame, 3);
    EXPECT_EQ(t.position(), Vector3(0, 0, -10));
    // 20 pixels from the press are 2 world units at view size 5, well over the threshold. The
    // bounds leave 45 units of room in y, so the clamp cannot be what stops or slows the view
    // here.
    input().PushPointerMove(50, 70);
    Step(frame, 3);
    const float dragged = t.position().y;
    EXPECT_LT(dragged, 0.0f);  // the view moves against the pointer
    input().PushPointerUp(50, 70);
    Step(frame);
    EXPECT_FALSE(drag->Dragging());
    // The frame of the release already glides, so its distance is the first one the later frames
    // are compared with. Each later step must be shorter than the one before, yet not zero.
    float last = t.position().y, lastStep = std::fabs(last - dragged);
    for (int i = 0; i < 5; ++i) {
        Step(frame);
        const float step = std::fabs(t.position().y - last);
        EXPECT_GT(step, 0.0f) << i;
        EXPECT_LT(step, lastStep) << i;
        lastStep = step;
        last = t.position().y;
    }
    // The camera follows the handler in the late step.
    EXPECT_EQ(camera->transform().position(), t.position());
}

TEST_F(Cameras, ScrollSizesTheViewByAspectRatioAndClampsAnEmptyRangeAsThePlatformDoes) {
    struct Case {
        float aspect, size;
    };
    for (const Case& c : {Case{1.5f, 5 / 1.5f}, Case{0.5f, 10}, Case{1, 5}}) {
        camera->SetAspect(c.aspect);
        auto* scroll = Handler<CameraScroll>();
        scroll->gameObject()->SetActive(true);
        // Leaving the state first makes ModulesInitialized a real change for the handler of each
        // case, as the previous case already ended in that state.
        SetState(AppState::Asleep);
        SetState(AppState::ModulesInitialized);
        EXPECT_FLOAT_EQ(camera->orthographicSize(), c.size) << c.aspect;
        // Defaults: the range runs from size + 5 down to 5 - size, so it is empty.
        EXPECT_FLOAT_EQ(scroll->GetClampedPositionY(-100), c.size + 5) << c.aspect;
        EXPECT_FLOAT_EQ(scroll->GetClampedPositionY(100), 5 - c.size) << c.aspect;
        // Removed at once, so that the next case's state changes do not reach this handler as
        // well.
        platform::Object::DestroyImmediate(scroll->gameObject());
    }
}

TEST_F(Cameras, AnchorIsPlacedOnAspectChangesOnly) {
    camera->SetAspect(2);
    camera->SetOrthographicSize(5);
    camera->transform().SetPosition({0, 0, -10});
    GameObject* go = GameObject::Create("Pinned");
    go->transform().SetPosition({0, 0, 3});
    auto* anchor = go->AddComponent<CameraAnchor>();
    anchor->type = CameraAnchor::AnchorType::LowerRight;
    anchor->offset = {0.5f, 0.5f};
    Step(0.1f);
    // Size 5 and aspect 2 give half extents of 10 by 5. The lower right corner (10, -5) plus the
    // offset is (10.5, -4.5), and the object's own z stays.
    EXPECT_EQ(go->transform().position(), Vector3(10.5f, -4.5f, 3));
    camera->transform().SetPosition({4, 4, -10});
    Step(0.1f);
    EXPECT_EQ(go->transform().position(), Vector3(10.5f, -4.5f, 3));
    camera->SetAspect(1);
    anchor->type = CameraAnchor::AnchorType::UpperLeft;
    Step(0.1f);
    // The camera's move to (4, 4) only counts now that the aspect has changed too. The half width
    // is 5 at aspect 1, which gives (-0.5, 9.5).
    EXPECT_EQ(go->transform().position(), Vector3(4 - 5 + 0.5f, 4 + 5 + 0.5f, 3));
    camera->SetAspect(0.5f);
    anchor->type = static_cast<CameraAnchor::AnchorType>(12);
    Step(0.1f);
    // A type outside the enum puts the object on the camera's centre, without the offset of 0.5.
    EXPECT_EQ(go->transform().position(), Vector3(4, 4, 3));
}

}  // namespace
