/*
 * Sets up a layer's root canvas when it is enabled: configures the canvas, finds a camera, binds
 * it and fits the safe area rectangle. Binding also computes how many screen pixels cover one
 * world unit at the plane distance. When no camera exists yet, binding is left to a timer wait or,
 * without a timer, to polling in Update. The safe area override is one value shared by all root
 * canvases.
 */
#include "ui/windows/RootCanvas.h"

#include <cmath>
#include <optional>

#include "kernel/timer/ITimer.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Screen.h"
#include "platform/json/RecordBuilder.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "ui/pools/AppLookups.h"
#include "ui/windows/InterfaceFieldCodec.h"

namespace vantor::core {

namespace {
std::optional<platform::Rect>& SafeAreaOverride() {
    static std::optional<platform::Rect> area;
    return area;
}
}  // namespace

platform::Rect RootCanvas::ScreenSafeArea() {
    if (SafeAreaOverride()) return *SafeAreaOverride();
    const platform::Vector2 size = platform::ui::Canvas::screenSize();
    return platform::Rect{0, 0, size.x, size.y};
}

// Only stores the area; a canvas already laid out keeps its anchors until ApplySafeArea runs on it
// again.
void RootCanvas::SetScreenSafeArea(platform::Rect area) { SafeAreaOverride() = area; }

platform::ui::Canvas* RootCanvas::GetCanvas() {
    if (!canvas) canvas.Reset(GetComponent<platform::ui::Canvas>());
    return canvas.Get();
}

platform::ui::RectTransform* RootCanvas::LayoutRect() {
    // The assigned safe area rectangle is checked on every call and wins over the object's own
    // transform, which is the fallback and is kept once found.
    if (platform::ui::RectTransform* safe = safeAreaRect.Get()) return safe;
    if (!layoutRect) layoutRect.Reset(dynamic_cast<platform::ui::RectTransform*>(&transform()));
    return layoutRect.Get();
}

// Measures the world x distance between the screen's left and right edges and divides the pixel
// width by it: 1000 pixels over 20 units give 50. An orthographic view is equally wide at any
// depth, so `distance` matters only in the perspective branch.
float RootCanvas::ComputeRatio(const platform::Camera& camera, float distance, float screenWidth) {
    float x0 = 0, x1 = 0;
    if (camera.orthographic()) {
        x0 = camera.ScreenToWorldPoint({0, 0, 0}).x;
        x1 = camera.ScreenToWorldPoint({screenWidth, 0, 0}).x;
    } else {
        x0 = camera.ViewportPointToRay({0, 0, 0}).GetPoint(distance).x;
        x1 = camera.ViewportPointToRay({1, 0, 0}).GetPoint(distance).x;
    }
    const float span = std::fabs(x0 - x1);
    // A zero, infinite or NaN span gives 0, so callers must treat 0 as "no ratio" before dividing
    // by it.
    if (!(span > 0) || !std::isfinite(span)) return 0;
    const float ratio = screenWidth / span;
    return std::isfinite(ratio) ? ratio : 0;
}

platform::Camera* RootCanvas::BoundCamera() const { return camera.Get(); }

void RootCanvas::OnEnable() {
    platform::ui::Canvas* own = GetCanvas();
    if (own) {
        own->SetRenderMode(renderMode);
        own->SetPlaneDistance(planeDistance);
        own->SetSortingLayerName("UI");
    }
    platform::Camera* found = nullptr;
    if (useCustomCamera) {
        if (platform::World* world = platform::World::Current())
            for (platform::Camera* candidate : world->FindObjectsOfType<platform::Camera>())
                if (candidate->gameObject()->CompareTag(customCameraTag)) {
                    found = candidate;
                    break;
                }
        if (!found)
            platform::Log::Warning("No camera tagged '" + customCameraTag + "' for the root canvas " +
                                   gameObject()->name() + "; the main camera is used");
    }
    // From here on only the main camera counts: if it is missing too, the wait below is for it,
    // and the tag is not searched again until the next enable.
    if (!found) found = platform::Camera::main();
    if (found)
        BindCamera(found);
    else
        WaitForMainCamera();
    ApplySafeArea();
}

void RootCanvas::BindCamera(platform::Camera* bound) {
    camera.Reset(bound);
    pollingForCamera = false;
    if (platform::ui::Canvas* own = GetCanvas()) own->SetWorldCamera(bound);
    // The ratio uses the screen width at this moment and stays as it is until a camera is bound
    // again.
    const float width = float(platform::Screen::width());
    screenToWorldSpaceRatio = bound ? ComputeRatio(*bound, planeDistance, width) : 0;
}

void RootCanvas::WaitForMainCamera() {
    ITimer* timer = AppLookups::Timer();
    if (!timer) {
        pollingForCamera = true;
        return;
    }
    // The callback captures `this` and may run late, so it tests this token before touching any
    // member.
    std::weak_ptr<bool> weak = alive;
    timer->WaitUntil([] { return platform::Camera::main() != nullptr; })->Done([this, weak] {
        if (weak.expired()) return;
        // Looked up again because the wait reports only that a main camera existed, not which one.
        if (platform::Camera* main = platform::Camera::main()) BindCamera(main);
    });
}

void RootCanvas::Update() {
    if (!pollingForCamera) return;
    if (platform::Camera* main = platform::Camera::main()) BindCamera(main);
}

void RootCanvas::ApplySafeArea() {
    platform::ui::Canvas* own = GetCanvas();
    const platform::Vector2 screen = platform::ui::Canvas::screenSize();
    const platform::Rect pixels = own ? own->pixelRect() : platform::Rect{0, 0, screen.x, screen.y};
    ApplySafeArea(ScreenSafeArea(), pixels.width, pixels.height);
}

void RootCanvas::ApplySafeArea(const platform::Rect& area, float width, float height) {
    platform::ui::RectTransform* safe = safeAreaRect.Get();
    if (!safe) return;
    if (!std::isfinite(area.x) || !std::isfinite(area.y) || !std::isfinite(area.width) || !std::isfinite(area.height))
        return;
    if (!(width > 0) || !(height > 0)) return;
    // Anchors are fractions of the canvas: an area at (0, 100) sized 1000 x 1800 on 1000 x 2000
    // pixels gives (0, 0.05) to (1, 0.95). The checks above keep NaN and division by zero out of
    // the layout.
    safe->SetAnchorMin({area.x / width, area.y / height});
    safe->SetAnchorMax({(area.x + area.width) / width, (area.y + area.height) / height});
}

void RootCanvas::Describe(platform::json::RecordBuilder<RootCanvas>& record) {
    record.Base<platform::Component>()
        .Field("renderMode", &RootCanvas::renderMode)
        .Field("planeDistance", &RootCanvas::planeDistance)
        .Field("type", &RootCanvas::type)
        .Field("safeAreaRect", &RootCanvas::safeAreaRect)
        .Field("useCustomCamera", &RootCanvas::useCustomCamera)
        .Field("customCameraTag", &RootCanvas::customCameraTag);
}

}  // namespace vantor::core
