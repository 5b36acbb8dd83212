#include "ui/windows/RootCanvas.h"

#include <cmath>
#include <optional>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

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

void RootCanvas::SetScreenSafeArea(platform::Rect area) { SafeAreaOverride() = area; }

platform::ui::Canvas* RootCanvas::GetCanvas() {
    if (!canvas) canvas.Reset(GetComponent<platform::ui::Canvas>());
    return canvas.Get();
}

platform::ui::RectTransform* RootCanvas::LayoutRect() {
    if (platform::ui::RectTransform* safe = safeAreaRect.Get()) return safe;
    if (!layoutRect) layoutRect.Reset(dynamic_cast<platform::ui::RectTransform*>(&transform()));
    return layoutRect.Get();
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
    safe->SetAnchorMin({area.x / width, area.y / height});
    safe->SetAnchorMax({(area.x + area.width) / width, (area.y + area.height) / height});
}

}  // namespace vantor::core
