#include "ui/windows/WindowTypes.h"

#include "assets/cache/AddrGroups.h"
#include "platform/assets/ReferenceCodec.h"
#include "ui/windows/InterfaceFieldCodec.h"
#include "assets/links/LinkMarks.h"
#include "kernel/modules/ModuleAttributes.h"
#include "platform/json/RecordBuilder.h"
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
    if (registry.Find<Window>()) return;
    using platform::Component;
    platform::json::RegisterRecord<Window>(registry)
        .Base<Component>()
        .NoFactory()
        .Mark(AddrLabel::Key, AddrLabel{{"Window"}})
        .Mark(AddrGroup::Key, AddrGroup{std::string(AddrGroups::Windows)})
        .Field("animationHandler", &Window::animationHandler)
        .Field("animationObject", &Window::animationObject)
        .Field("canvasType", &Window::canvasType)
        .Field("isFullScreen", &Window::isFullScreen)
        .Field("showTopBar", &Window::showTopBar)
        .Field("closeButton", &Window::closeButton)
        .Field("showTopBarBackButton", &Window::showTopBarBackButton);
    platform::json::RegisterRecord<FadeWindowAnimation>(registry).Base<Component>().Field("speed",
                                                                                          &FadeWindowAnimation::speed);
    platform::json::RegisterRecord<BounceWindowAnimation>(registry)
        .Base<Component>()
        .Field("speed", &BounceWindowAnimation::speed)
        .Field("canvasGroup", &BounceWindowAnimation::canvasGroup)
        .Field("showCurve", &BounceWindowAnimation::showCurve)
        .Field("hideCurve", &BounceWindowAnimation::hideCurve);
    platform::json::RegisterRecord<WindowCover>(registry).Base<Component>();
    platform::json::RegisterRecord<RootCanvas>(registry)
        .Base<Component>()
        .Field("renderMode", &RootCanvas::renderMode)
        .Field("planeDistance", &RootCanvas::planeDistance)
        .Field("type", &RootCanvas::type)
        .Field("safeAreaRect", &RootCanvas::safeAreaRect)
        .Field("useCustomCamera", &RootCanvas::useCustomCamera)
        .Field("customCameraTag", &RootCanvas::customCameraTag);
    if (!registry.Find<View>())
        platform::json::RegisterRecord<View>(registry).Base<Component>().NoFactory().Field("poolCapacity",
                                                                                          &View::poolCapacity);
    platform::json::RegisterRecord<FadingTooltip>(registry)
        .Base<View>()
        .Field("moveUpSpeed", &FadingTooltip::moveUpSpeed)
        .Field("damping", &FadingTooltip::damping)
        .Field("messageText", &FadingTooltip::messageText);
    registry.Register<GenericTooltip>();
    platform::json::RegisterRecord<WindowLink>(registry).Base<Link>().Mark(marks::FlatHierarchy);
    platform::json::RegisterRecord<TopBar>(registry).Base<Component>().Field("backButton", &TopBar::backButton);
    registry.Register<IWindowsManager>().Interface<IModule>().Mark(ModuleGroup::Key, ModuleGroup{kCoreModuleGroup});
    platform::json::RegisterRecord<WindowsManager>(registry)
        .Base<BehaviourModule>()
        .Interface<IWindowsManager>()
        .Field("topBarAnimation", &WindowsManager::topBarAnimation)
        .Field("topBarObject", &WindowsManager::topBarObject)
        .Field("tooltipCanvas", &WindowsManager::tooltipCanvas)
        .Field("transitionPanel", &WindowsManager::transitionPanel)
        .Field("tooltip", &WindowsManager::tooltip)
        .Field("transitionDuration", &WindowsManager::transitionDuration)
        .Field("animationDuration", &WindowsManager::animationDuration);
}

}  // namespace vantor::core
