/*
 * Walks a canvas's object tree depth first, handing down the parent's geometry and the accumulated
 * alpha, and lets each enabled graphic append itself to the draw list. An object's own graphics go
 * in before its children's, so the children appear on top.
 */
#include "platform/ui/UiRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/core/Guarded.h"
#include "platform/ui/LayoutRebuilder.h"

namespace platform::ui {

namespace {
void DrawNode(const UiDrawContext& ctx, GameObject& go, const RectGeometry* parent, float alpha) {
    auto* rect = RectTransform::AsRect(&go.transform());
    // An object without a rect transform ends the walk here, so its children are not drawn either.
    if (!rect) return;
    RectGeometry g = parent ? rect->ChildGeometry(*parent) : rect->geometry();
    const LayoutComponents& own = rect->layoutComponents();  // cached per component list: no casts here
    // For example, 0.5 from above and a group alpha of 0.5 give 0.25, or 0.5 when the group
    // ignores its parents.
    for (CanvasGroup* group : own.groups) {
        if (!group->enabled()) continue;
        alpha = group->ignoreParentGroups() ? group->alpha() : alpha * group->alpha();
    }
    if (alpha <= 0) return;  // nothing below can show
    bool clip = rect->clipsChildren();
    if (clip) ctx.list->PushClip(ctx.ToPixels(g.CanvasRect()));
    for (Graphic* graphic : own.graphics) {
        if (!graphic->enabled() || graphic->destroyed()) continue;
        CallGuarded([&] { graphic->Draw(ctx, g, alpha); });
    }
    const int n = go.childCount();
    for (int i = 0; i < n; ++i) {
        GameObject* child = go.GetChildObject(i);
        if (child && child->activeInHierarchy()) DrawNode(ctx, *child, &g, alpha);
    }
    // Pairs with the push above; both early returns come before that push, so neither can leave a
    // clip behind.
    if (clip) ctx.list->PopClip();
}
}  // namespace

void UiRenderer::DrawCanvas(gfx::DrawList& list, Canvas& canvas) {
    LayoutRebuilder::RebuildIfDirty();
    GameObject* go = canvas.gameObject();
    if (!go || !go->activeInHierarchy() || !canvas.enabled()) return;
    UiDrawContext ctx{&list, canvas.scaleFactor(), Canvas::screenSize().y};
    DrawNode(ctx, *go, nullptr, 1.0f);
}

void UiRenderer::DrawAll(gfx::DrawList& list) {
    LayoutRebuilder::RebuildIfDirty();
    for (Canvas* canvas : Canvas::RootCanvasesInDrawOrder()) DrawCanvas(list, *canvas);
}

}  // namespace platform::ui
