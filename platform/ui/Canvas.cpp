/*
 * Keeps the shared list of enabled canvases and works out the size, scale and draw order of root
 * canvases. Awake ties a canvas to its rect, OnEnable lists and numbers it, and disabling or
 * destroying it takes it off the list. A nested canvas passes scale and size questions to its
 * root, which answers from its render mode, scaler and the screen size.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/ReferenceCodec.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/base/Checked.h"
#include "platform/core/GameObject.h"
#include "platform/input/Screen.h"
#include "platform/json/RecordBuilder.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/LayoutRebuilder.h"

namespace platform::ui {

namespace {
// Holds plain pointers without owning them, so a canvas must leave the list before it dies.
std::vector<Canvas*>& Enabled() {
    static std::vector<Canvas*> list;
    return list;
}
unsigned long long nextSequence = 1;
Vector2 ScreenSize() { return {float(Screen::width()), float(Screen::height())}; }
}  // namespace

Canvas::Canvas() = default;
// Detaching an unlisted canvas does nothing, so this may follow OnDisable or OnDestroy.
Canvas::~Canvas() { Detach(); }

void Canvas::SetRenderMode(RenderMode mode) {
    renderMode_ = mode;
    LayoutRebuilder::MarkDirty();
}

RectTransform* Canvas::rectTransform() const { return gameObject() ? RectTransform::AsRect(&transform()) : nullptr; }

bool Canvas::isRootCanvas() const {
    RectTransform* r = rectTransform();
    if (!r) return true;
    // ownCanvas_ is set in Awake and kept while disabled, so even a disabled canvas above makes
    // this one nested.
    for (RectTransform* p = r->parentRect(); p; p = p->parentRect())
        if (p->ownCanvas_) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    RectTransform* r = rectTransform();
    Canvas* found = r ? r->rootCanvas() : nullptr;
    return found ? found : const_cast<Canvas*>(this);
}

void Canvas::LookUpOwnComponents() const {
    const GameObject* go = gameObject();
    if (!go) {
        scalerKey_.Reset();
        scaler_ = nullptr;
        raycaster_ = nullptr;
        return;
    }
    const auto& list = go->components();
    // The lookups are repeated only when the component list no longer matches the key.
    if (scalerKey_.Matches(list)) return;
    scalerKey_.Assign(list);
    scaler_ = go->GetComponent<CanvasScaler>();
    raycaster_ = go->GetComponent<GraphicRaycaster>();
}

CanvasScaler* Canvas::Scaler() const {
    LookUpOwnComponents();
    return scaler_ && !scaler_->destroyed() ? scaler_ : nullptr;
}

GraphicRaycaster* Canvas::raycaster() const {
    LookUpOwnComponents();
    // A destroyed one still listed: another one on the object stands in for it.
    if (raycaster_ && raycaster_->destroyed()) raycaster_ = gameObject()->GetComponent<GraphicRaycaster>();
    return raycaster_;
}

float Canvas::OwnScaleFactor() const {
    if (renderMode_ == RenderMode::WorldSpace) return 1;
    CanvasScaler* scaler = Scaler();
    if (!scaler || !scaler->enabled()) return 1;
    return scaler->ComputeScaleFactor(ScreenSize());
}

Vector2 Canvas::OwnSize() const {
    if (renderMode_ == RenderMode::WorldSpace) return rect_ ? rect_->sizeDelta() : Vector2{};
    // Converts pixels to canvas units: a 1920x1080 screen at factor 2 gives 960x540.
    return ScreenSize() / OwnScaleFactor();
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    // The comparison with `this` ends the recursion at the root.
    return root != this ? root->scaleFactor() : OwnScaleFactor();
}

Vector2 Canvas::canvasSize() const {
    const Canvas* root = rootCanvas();
    return root != this ? root->canvasSize() : OwnSize();
}

Rect Canvas::pixelRect() const {
    Vector2 s = ScreenSize();
    return {0, 0, s.x, s.y};
}

RectGeometry Canvas::RootGeometry() const {
    RectGeometry g;
    Vector2 size = OwnSize();
    Vector2 pivot = rect_ ? rect_->pivot() : Vector2{0.5f, 0.5f};
    // Places the pivot at the local zero point. For size 960x540 and a centred pivot the rect
    // starts at (-480, -270), and the origin (480, 270) brings that corner back to (0, 0).
    g.rect = Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
    if (renderMode_ == RenderMode::WorldSpace && rect_)
        g.origin = rect_->anchoredPosition();
    else
        g.origin = Vector2::Scale(pivot, size);
    return g;
}

void Canvas::SyncScale() {
    if (!rect_ || !isRootCanvas()) return;
    float s = OwnScaleFactor();
    Vector3 current = rect_->localScale();
    // Writes only on a difference and keeps z.
    if (current.x != s || current.y != s) rect_->SetLocalScale({s, s, current.z});
}

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder() {
    std::vector<Canvas*> out;
    for (Canvas* c : Enabled())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) {
            // The screen size or the scaler may have changed since OnEnable, so the scale is
            // brought up to date here.
            c->SyncScale();
            out.push_back(c);
        }
    // Lower sorting orders come first; equal ones follow the order of enabling, so a canvas
    // enabled again moves behind its equals.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder_ != b->sortingOrder_) return a->sortingOrder_ < b->sortingOrder_;
        return a->enableSequence_ < b->enableSequence_;
    });
    return out;
}

Vector2 Canvas::screenSize() { return ScreenSize(); }

void Canvas::SetScreenSize(float width, float height) {
    // The negated comparisons also reject NaN, which fails every ordered comparison.
    if (!(width >= 1) || !(height >= 1) || !std::isfinite(width) || !std::isfinite(height))
        throw ArgumentException("Screen size must be at least 1x1");
    Screen::SetResolution(RoundToInt(width), RoundToInt(height));
    LayoutRebuilder::MarkDirty();
}

void Canvas::Awake() {
    rect_ = rectTransform();
    if (!rect_) {
        Log::Warning("Canvas on '" + name() + "' needs a RectTransform; it is ignored");
        return;
    }
    // Canvases and rects below find this canvas through the rect.
    rect_->ownCanvas_ = this;
}

void Canvas::OnEnable() {
    Attach();
    SyncScale();
    // A fresh number on every enable, which settles ties in the draw order.
    enableSequence_ = nextSequence++;
    LayoutRebuilder::MarkDirty();
}

void Canvas::OnDisable() {
    Detach();
    LayoutRebuilder::MarkDirty();
}

void Canvas::OnDestroy() {
    Detach();
    // Cleared only if it still points here, so another canvas's claim on the rect survives.
    if (rect_ && rect_->ownCanvas_ == this) rect_->ownCanvas_ = nullptr;
    rect_ = nullptr;
}

void Canvas::Attach() {
    auto& list = Enabled();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Canvas::Detach() {
    auto& list = Enabled();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Canvas::Describe(json::RecordBuilder<Canvas>& record) {
    // These strings name the saved fields. The rect and the enable number are left out, as Awake
    // and OnEnable set them again.
    record.Base<Component>()
        .Field("renderMode", &Canvas::renderMode_)
        .Field("sortingOrder", &Canvas::sortingOrder_)
        .Field("planeDistance", &Canvas::planeDistance_)
        .Field("sortingLayerName", &Canvas::sortingLayerName_);
}

}  // namespace platform::ui
