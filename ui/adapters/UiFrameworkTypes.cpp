#include "ui/adapters/UiFrameworkTypes.h"

#include "assets/misc/AnimationCurveCodec.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/json/RecordBuilder.h"
#include "platform/reflect/TypeRegistry.h"
#include "ui/adapters/ButtonWrapper.h"
#include "ui/adapters/Effect.h"
#include "ui/adapters/ImageFillProgressBar.h"
#include "ui/adapters/ImageWrapper.h"
#include "ui/adapters/InputTextWrapper.h"
#include "ui/adapters/LocalizedText.h"
#include "ui/adapters/RichTextWrapper.h"
#include "ui/adapters/SimpleProgressBar.h"
#include "ui/adapters/SliderProgressBar.h"
#include "ui/animations/AnimateOnEnable.h"
#include "ui/animations/AppearDelay.h"
#include "ui/animations/BounceAnimation.h"
#include "ui/animations/BounceAppearAnimation.h"
#include "ui/animations/ButtonClickBounce.h"
#include "ui/animations/CustomLoopAnimation.h"
#include "ui/animations/Rotator.h"
#include "ui/animations/ScaleAnimation.h"
#include "ui/animations/ManualAnimator.h"
#include "ui/adapters/UIElementLink.h"
#include "ui/pools/Effect.h"
#include "ui/pools/PopText.h"
#include "ui/widgets/EventButton.h"
#include "ui/widgets/StateSwitch.h"
#include "assets/links/LinkMarks.h"
#include "kernel/modules/LinkAddressCodec.h"
#include "platform/reflect/SystemTypes.h"
#include "ui/cameras/CameraAnchor.h"
#include "ui/cameras/CameraDrag.h"
#include "ui/cameras/CameraScroll.h"
#include "ui/widgets/AsyncButton.h"
#include "ui/widgets/ClickReminder.h"
#include "ui/widgets/LoadingScreen.h"
#include "ui/widgets/SimpleToggle.h"
#include "ui/widgets/SoundToggle.h"

namespace vantor::core {

namespace {

using platform::json::Dom;
using platform::json::ReadContext;
using platform::json::WriteContext;
using TargetCodec = platform::json::ValueCodec<platform::Ref<platform::GameObject>>;

template <typename F>
void WriteField(const F& field, Dom& out, WriteContext& ctx) {
    TargetCodec::Write(field.TargetRef(), out, ctx);
}
template <typename F>
bool ReadField(F& field, const Dom& in, ReadContext& ctx) {
    platform::Ref<platform::GameObject> target;
    if (!TargetCodec::Read(target, in, ctx)) return false;
    field.SetTarget(target.Get());
    return true;
}

void WriteVector2(const platform::Vector2& v, Dom& out, WriteContext&) { out = Dom::array({v.x, v.y}); }
bool ReadVector2(platform::Vector2& v, const Dom& in, ReadContext& ctx) {
    if (!in.is_array() || in.size() != 2 || !in[0].is_number() || !in[1].is_number())
        return ctx.Error("A 2D vector must be an array of two numbers");
    v = {in[0].get<float>(), in[1].get<float>()};
    return true;
}

#define UI_FIELD(Type, name) .Field(#name, &Type::name, WriteField<decltype(Type::name)>, ReadField<decltype(Type::name)>)

}  // namespace

void RegisterUiFrameworkTypes(platform::reflect::TypeRegistry& registry) {
    using platform::Component;
    using platform::json::RegisterRecord;

    // The effect field: components of the game may hold one (written as its target reference).
    registry.Register<IEffect>();
    registry.Register<Effect>();

    RegisterRecord<vantor::utils::ui::ButtonWrapper>(registry).Base<platform::ui::Button>();
    RegisterRecord<qorvane::utils::ui::ButtonWrapper>(registry).Base<vantor::utils::ui::ButtonWrapper>();
    RegisterRecord<qorvane::utils::ui::ImageWrapper>(registry).Base<platform::ui::Image>();
    RegisterRecord<vantor::utils::ui::InputTextWrapper>(registry).Base<platform::ui::InputField>();
    RegisterRecord<qorvane::utils::ui::RichTextWrapper>(registry).Base<Component>().Field(
        "text", &qorvane::utils::ui::RichTextWrapper::text);
    RegisterRecord<vantor::utils::ui::LocalizedText>(registry).Base<Component>().Field(
        "key", &vantor::utils::ui::LocalizedText::key);
    RegisterRecord<qorvane::utils::ui::LocalizedRichText>(registry).Base<vantor::utils::ui::LocalizedText>();

    RegisterRecord<views::SimpleProgressBar>(registry)
        .Base<Component>()
        .Field("bar", &views::SimpleProgressBar::bar)
        UI_FIELD(views::SimpleProgressBar, progressText);
    RegisterRecord<views::ImageFillProgressBar>(registry)
        .Base<Component>()
        .Field("barImage", &views::ImageFillProgressBar::barImage)
        UI_FIELD(views::ImageFillProgressBar, amountText);
    RegisterRecord<views::SliderProgressBar>(registry).Base<Component>().Field("slider", &views::SliderProgressBar::slider);

    RegisterRecord<BounceAnimation>(registry)
        .Base<Component>()
        .Field("animationDuration", &BounceAnimation::animationDuration)
        .Field("scaleDownPercent", &BounceAnimation::scaleDownPercent);
    RegisterRecord<ButtonClickBounce>(registry).Base<Component>();
    RegisterRecord<ScaleAnimation>(registry).Base<Component>().Field("unscaledTime", &ScaleAnimation::unscaledTime);
    RegisterRecord<BounceAppearAnimation>(registry)
        .Base<Component>()
        .Field("showCurve", &BounceAppearAnimation::showCurve)
        .Field("hideCurve", &BounceAppearAnimation::hideCurve)
        .Field("canvas", &BounceAppearAnimation::canvas);
    RegisterRecord<AnimateOnEnable>(registry).Base<Component>() UI_FIELD(AnimateOnEnable, genericAnimation);
    RegisterRecord<AppearDelay>(registry).Base<Component>().Field("delay", &AppearDelay::delay)
        UI_FIELD(AppearDelay, objectToAppear);
    RegisterRecord<CustomLoopAnimation>(registry)
        .Base<Component>()
        .Field("curve", &CustomLoopAnimation::curve)
        .Field("duration", &CustomLoopAnimation::duration)
        .Field("delay", &CustomLoopAnimation::delay);
    RegisterRecord<Rotator>(registry).Base<Component>().Field("speed", &Rotator::speed);
    RegisterRecord<ManualAnimator>(registry)
        .Base<Component>()
        .Field("anim", &ManualAnimator::anim)
        .Field("stateNames", &ManualAnimator::stateNames);
    RegisterRecord<PopText>(registry)
        .Base<Component>() UI_FIELD(PopText, text)
        .Field("flyUpCurve", &PopText::flyUpCurve)
        .Field("scaleCurve", &PopText::scaleCurve)
        .Field("duration", &PopText::duration)
        .Field("speed", &PopText::speed);
    RegisterRecord<vantor::utils::Effect>(registry)
        .Base<Component>()
        .Field("capacity", &vantor::utils::Effect::capacity)
        .Field("fx", &vantor::utils::Effect::fx);
    {
        constexpr std::string_view kEventLink = "Vantor.Core.GlobalEventLink";
        RegisterRecord<EventButton>(registry)
            .Base<Component>()
            .Field("click", &EventButton::click, LinkAddressCodec<GlobalEventLink>(kEventLink))
            .Field("up", &EventButton::up, LinkAddressCodec<GlobalEventLink>(kEventLink))
            .Field("down", &EventButton::down, LinkAddressCodec<GlobalEventLink>(kEventLink));
    }
    registry.RegisterGenericDefinition(StateSwitch<int32_t>::kGenericName, "Vantor.Core", 1);
    RegisterRecord<StateSwitch<int32_t>::State>(registry)
        .Field("state", &StateSwitch<int32_t>::State::state)
        .Field("activeObjects", &StateSwitch<int32_t>::State::activeObjects);
    RegisterRecord<StateSwitch<int32_t>>(registry)
        .Field("states", &StateSwitch<int32_t>::states)
        .Type()
        .ClosedOver<int32_t>(std::string(StateSwitch<int32_t>::kGenericName));
    RegisterRecord<UIElementLink>(registry).Base<Link>().Mark(marks::FlatHierarchy);

    RegisterRecord<SimpleToggle>(registry)
        .Base<Component>()
        .Field("isOn", &SimpleToggle::isOn)
        .Field("enabledStateObject", &SimpleToggle::enabledStateObject)
        .Field("disabledStateObject", &SimpleToggle::disabledStateObject);
    RegisterRecord<vantor::utils::ui::SoundToggle>(registry).Base<SimpleToggle>();
    RegisterRecord<AsyncButton>(registry)
        .Base<Component>()
        .Field("loadingGroup", &AsyncButton::loadingGroup)
        .Field("mainGroup", &AsyncButton::mainGroup);
    RegisterRecord<ClickReminder>(registry)
        .Base<Component>()
        .Field("button", &ClickReminder::button)
        .Field("durationHours", &ClickReminder::durationHours)
        .Field("reminderIcon", &ClickReminder::reminderIcon);
    RegisterRecord<LoadingScreen>(registry).Base<Component>() UI_FIELD(LoadingScreen, loadingBar)
        UI_FIELD(LoadingScreen, versionText);

    RegisterRecord<IsometricCameraHandler>(registry)
        .Base<Component>()
        .NoFactory()
        .Field("cameraSize", &IsometricCameraHandler::cameraSize);
    RegisterRecord<CameraDrag>(registry)
        .Base<IsometricCameraHandler>()
        .Field("damping", &CameraDrag::damping)
        .Field("dragStartThresholdDistance", &CameraDrag::dragStartThresholdDistance)
        .Field("dragSpeed", &CameraDrag::dragSpeed);
    RegisterRecord<CameraScroll>(registry)
        .Base<IsometricCameraHandler>()
        .Field("damping", &CameraScroll::damping)
        .Field("maxWidth", &CameraScroll::maxWidth)
        .Field("minWidth", &CameraScroll::minWidth)
        .Field("referenceHeight", &CameraScroll::referenceHeight)
        .Field("topPadding", &CameraScroll::topPadding)
        .Field("bottomPadding", &CameraScroll::bottomPadding)
        .Field("scrollStartThresholdDistance", &CameraScroll::scrollStartThresholdDistance)
        .Field("scrollSpeed", &CameraScroll::scrollSpeed);
    RegisterRecord<CameraAnchor>(registry)
        .Base<Component>()
        .Field("type", &CameraAnchor::type)
        .Field("offset", &CameraAnchor::offset, WriteVector2, ReadVector2);
}

}  // namespace vantor::core
