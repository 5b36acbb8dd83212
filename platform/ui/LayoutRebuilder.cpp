#include "platform/ui/LayoutRebuilder.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/ILayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace platform::ui {

namespace {
bool dirty = true;
bool running = false;

struct RunningScope {
    RunningScope() { running = true; }
    ~RunningScope() { running = false; }
};

bool Usable(const Component& c) { return c.enabled() && !c.destroyed(); }

void GatherInputs(GameObject& go, int axis) {
    const int n = go.childCount();
    for (int i = 0; i < n; ++i) {
        GameObject* child = go.GetChildObject(i);
        if (child && child->activeInHierarchy()) GatherInputs(*child, axis);
    }
    for (auto& c : go.components()) {
        auto* e = dynamic_cast<ILayoutElement*>(c.get());
        if (!e || !Usable(*c)) continue;
        if (axis == 0)
            e->CalculateLayoutInputHorizontal();
        else
            e->CalculateLayoutInputVertical();
    }
}

void Apply(ILayoutController& controller, int axis) {
    if (axis == 0)
        controller.SetLayoutHorizontal();
    else
        controller.SetLayoutVertical();
}

void SetLayouts(GameObject& go, int axis) {
    // Controllers of the object's own size first, then those that place its children.
    for (auto& c : go.components())
        if (auto* f = dynamic_cast<ContentSizeFitter*>(c.get()); f && Usable(*c)) Apply(*f, axis);
    for (auto& c : go.components()) {
        auto* controller = dynamic_cast<ILayoutController*>(c.get());
        if (controller && !dynamic_cast<ContentSizeFitter*>(c.get()) && Usable(*c)) Apply(*controller, axis);
    }
    const int n = go.childCount();
    for (int i = 0; i < n; ++i) {
        GameObject* child = go.GetChildObject(i);
        if (child && child->activeInHierarchy()) SetLayouts(*child, axis);
    }
}

void Rebuild(GameObject& root) {
    for (int axis = 0; axis < 2; ++axis) {
        GatherInputs(root, axis);
        SetLayouts(root, axis);
    }
}
}  // namespace

void LayoutRebuilder::MarkDirty() {
    if (!running) dirty = true;
}

bool LayoutRebuilder::IsDirty() { return dirty; }

void LayoutRebuilder::RebuildIfDirty() {
    if (dirty) RebuildAll();
}

void LayoutRebuilder::RebuildAll() {
    if (running) return;
    {
        RunningScope scope;
        for (Canvas* canvas : Canvas::RootCanvasesInDrawOrder())
            if (GameObject* go = canvas->gameObject()) Rebuild(*go);
    }
    dirty = false;
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    if (running || !root.gameObject()) return;
    RunningScope scope;
    Rebuild(*root.gameObject());
}

}  // namespace platform::ui
