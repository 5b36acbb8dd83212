#pragma once
// A runtime with one screen-space canvas and helpers to build UI objects under it.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"

namespace uitest {

using namespace platform;
using namespace platform::ui;

inline ::testing::AssertionResult RectNear(const Rect& actual, const Rect& expected, float eps = 1e-3f) {
    if (std::fabs(actual.x - expected.x) <= eps && std::fabs(actual.y - expected.y) <= eps &&
        std::fabs(actual.width - expected.width) <= eps && std::fabs(actual.height - expected.height) <= eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rect (" << actual.x << ", " << actual.y << ", " << actual.width << ", "
                                         << actual.height << ") expected (" << expected.x << ", " << expected.y << ", "
                                         << expected.width << ", " << expected.height << ")";
}

struct UiFixture : ::testing::Test {
    Runtime runtime;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    EventSystem* events = nullptr;

    explicit UiFixture(float width = 400, float height = 300) {
        Canvas::SetScreenSize(width, height);
        canvasObject = GameObject::Create<RectTransform>("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
        events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        events->driveFromInput = false;  // pointers are fed by hand
    }
    ~UiFixture() override { Canvas::SetScreenSize(540, 960); }

    static RectTransform& Rt(GameObject* go) { return static_cast<RectTransform&>(go->transform()); }

    // A rect under `parent` (the canvas by default): anchors, pivot, anchored position, size delta.
    GameObject* Make(std::string name, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 position,
                     Vector2 size, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create<RectTransform>(std::move(name), &(parent ? parent : canvasObject)->transform());
        RectTransform& r = Rt(go);
        r.SetAnchorMin(anchorMin);
        r.SetAnchorMax(anchorMax);
        r.SetPivot(pivot);
        r.SetAnchoredPosition(position);
        r.SetSizeDelta(size);
        return go;
    }
    // A box by its centre and size: on the canvas, the centre in canvas units; under a parent,
    // relative to the parent's centre.
    GameObject* Box(std::string name, Vector2 center, Vector2 size, GameObject* parent = nullptr) {
        Vector2 anchor = parent ? Vector2{0.5f, 0.5f} : Vector2{0, 0};
        return Make(std::move(name), anchor, anchor, {0.5f, 0.5f}, center, size, parent);
    }
};

}  // namespace uitest
