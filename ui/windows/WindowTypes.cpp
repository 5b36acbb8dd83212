/*
 * Adds the window, animation, tooltip, link and manager types to a registry in one pass. The pass
 * is guarded, so callers may repeat it on the same registry.
 */
#include "ui/windows/WindowTypes.h"

#include "platform/json/RecordDescription.h"
#include "ui/windows/IWindowsManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "ui/pools/View.h"
#include "ui/windows/BounceWindowAnimation.h"
#include "ui/windows/FadeWindowAnimation.h"
#include "ui/windows/FadingTooltip.h"
#include "ui/windows/GenericTooltip.h"
#include "ui/windows/WindowLink.h"
#include "ui/windows/RootCanvas.h"
#include "ui/windows/TopBar.h"
#include "ui/windows/Window.h"
#include "ui/windows/WindowCover.h"
#include "ui/windows/WindowsManager.h"

namespace vantor::core {

void RegisterWindowTypes(platform::reflect::TypeRegistry& registry) {
    // Window stands for the whole set: it is registered first below, so finding it means an
    // earlier call has been here. Registering Window on its own beforehand would make this call
    // skip the other types as well.
    if (registry.Find<Window>()) return;
    platform::json::DescribeRecord<Window>(registry);
    platform::json::DescribeRecord<FadeWindowAnimation>(registry);
    platform::json::DescribeRecord<BounceWindowAnimation>(registry);
    platform::json::DescribeRecord<WindowCover>(registry);
    platform::json::DescribeRecord<RootCanvas>(registry);
    platform::json::DescribeRecord<View>(registry);
    platform::json::DescribeRecord<FadingTooltip>(registry);
    registry.Register<GenericTooltip>();
    platform::json::DescribeRecord<WindowLink>(registry);
    platform::json::DescribeRecord<TopBar>(registry);
    platform::json::DescribeRecord<IWindowsManager>(registry);
    platform::json::DescribeRecord<WindowsManager>(registry);
}

}  // namespace vantor::core
