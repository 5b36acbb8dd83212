/*
 * Runs the layout pass over the object tree. Changes only set a flag, and RebuildIfDirty later
 * does the work once for all of them. Each axis takes two walks: GatherInputs lets elements
 * compute their sizes, children before parents, then SetLayouts runs the controllers, parents
 * before children. The state is global to the file and has no locking.
 */
#include "platform/ui/LayoutRebuilder.h"

#include "platform/core/GameObject.h"
#include "platform/input/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/ILayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace platform::ui {

namespace {
// Starts true so that the first RebuildIfDirty runs a pass.
bool dirty = true;
// Set during a pass. It stops nested passes and makes MarkDirty ignore the setters that
// controllers call while placing things.
bool running = false;
int passWidth = 0, passHeight = 0;  // the screen of the last full pass

bool ScreenChanged() { return Screen::width() != passWidth || Screen::height() != passHeight; }

// Clears the flag on every way out, exceptions included; a flag left set would block all later
// passes.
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
    // Reached after the children, so a group here can sum up sizes they have already computed.
    RectTransform* rect = RectTransform::AsRect(&go.transform());
    if (!rect) return;
    for (auto [c, e] : rect->layoutComponents().elements) {
        if (!Usable(*c)) continue;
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
    RectTransform* rect = RectTransform::AsRect(&go.transform());
    if (rect) {
        // Controllers of the object's own size first, then those that place its children. The
        // lists are read afresh for each one: a controller may add or remove components.
        for (size_t i = 0; i < rect->layoutComponents().selfControllers.size(); ++i) {
            // Copies the pair, so the pointers outlive a rebuild of the list while the controller
            // runs.
            auto [c, controller] = rect->layoutComponents().selfControllers[i];
            if (Usable(*c)) Apply(*controller, axis);
        }
        for (size_t i = 0; i < rect->layoutComponents().controllers.size(); ++i) {
            auto [c, controller] = rect->layoutComponents().controllers[i];
            if (Usable(*c)) Apply(*controller, axis);
        }
    }
    const int n = go.childCount();
    for (int i = 0; i < n; ++i) {
        GameObject* child = go.GetChildObject(i);
        if (child && child->activeInHierarchy()) SetLayouts(*child, axis);
    }
}

void Rebuild(GameObject& root) {
    // Widths are final before heights are gathered, so a height that depends on the width, such as
    // that of wrapped text, can use the new one.
    for (int axis = 0; axis < 2; ++axis) {
        GatherInputs(root, axis);
        SetLayouts(root, axis);
    }
}
}  // namespace

void LayoutRebuilder::MarkDirty() {
    if (!running) dirty = true;
}

bool LayoutRebuilder::IsDirty() { return dirty || ScreenChanged(); }

void LayoutRebuilder::RebuildIfDirty() {
    if (IsDirty()) RebuildAll();
}

void LayoutRebuilder::RebuildAll() {
    if (running) return;
    passWidth = Screen::width();
    passHeight = Screen::height();
    {
        RunningScope scope;
        for (Canvas* canvas : Canvas::RootCanvasesInDrawOrder())
            if (GameObject* go = canvas->gameObject()) Rebuild(*go);
    }
    dirty = false;
}

// Leaves the dirty flag and the stored screen size alone, so a pending full pass still runs.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    if (running || !root.gameObject()) return;
    RunningScope scope;
    Rebuild(*root.gameObject());
}

}  // namespace platform::ui
