/*
 * Fills the given type registry with the records that saved UI objects need. Classes with a static
 * Describe go in through DescribeRecord, so their field lists stay beside the class and a new
 * saved field is added there, while a new component class needs its own line here. The effect
 * interface and its field type use plain Register, with no fields listed. StateSwitch<int32_t> is
 * a template instance, so its generic name, its nested State and the closed type are spelled out
 * in this function.
 */
#include "ui/adapters/UiFrameworkTypes.h"

#include "assets/misc/AnimationCurveCodec.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/json/RecordBuilder.h"
#include "platform/json/RecordDescription.h"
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
#include "ui/cameras/IsometricCameraHandler.h"
#include "ui/pools/Effect.h"
#include "ui/pools/PopText.h"
#include "ui/widgets/EventButton.h"
#include "ui/widgets/StateSwitch.h"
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

void RegisterUiFrameworkTypes(platform::reflect::TypeRegistry& registry) {
    using platform::json::RegisterRecord;

    // The effect field: components of the game may hold one (written as its target reference).
    registry.Register<IEffect>();
    // Name lookup starts in vantor::core, so this is a different class from the
    // vantor::utils::Effect registered further down; that one must keep its qualified name.
    registry.Register<Effect>();

    // Two namespaces each declare a ButtonWrapper. They are separate C++ types, so each gets its
    // own record and both names stay fully qualified.
    platform::json::DescribeRecord<vantor::utils::ui::ButtonWrapper>(registry);
    platform::json::DescribeRecord<qorvane::utils::ui::ButtonWrapper>(registry);
    platform::json::DescribeRecord<qorvane::utils::ui::ImageWrapper>(registry);
    platform::json::DescribeRecord<vantor::utils::ui::InputTextWrapper>(registry);
    platform::json::DescribeRecord<qorvane::utils::ui::RichTextWrapper>(registry);
    platform::json::DescribeRecord<vantor::utils::ui::LocalizedText>(registry);
    platform::json::DescribeRecord<qorvane::utils::ui::LocalizedRichText>(registry);

    platform::json::DescribeRecord<views::SimpleProgressBar>(registry);
    platform::json::DescribeRecord<views::ImageFillProgressBar>(registry);
    platform::json::DescribeRecord<views::SliderProgressBar>(registry);

    // ButtonClickBounce adds a BounceAnimation at run time when its object has none, but both have
    // records, so a template can also carry a BounceAnimation with its own duration and scale.
    platform::json::DescribeRecord<BounceAnimation>(registry);
    platform::json::DescribeRecord<ButtonClickBounce>(registry);
    platform::json::DescribeRecord<ScaleAnimation>(registry);
    platform::json::DescribeRecord<BounceAppearAnimation>(registry);
    platform::json::DescribeRecord<AnimateOnEnable>(registry);
    platform::json::DescribeRecord<AppearDelay>(registry);
    platform::json::DescribeRecord<CustomLoopAnimation>(registry);
    platform::json::DescribeRecord<Rotator>(registry);
    platform::json::DescribeRecord<ManualAnimator>(registry);
    platform::json::DescribeRecord<PopText>(registry);
    platform::json::DescribeRecord<vantor::utils::Effect>(registry);
    platform::json::DescribeRecord<EventButton>(registry);
    // The open generic goes in under kGenericName with one type parameter, ahead of the closed
    // type below that refers to it by the same name.
    registry.RegisterGenericDefinition(StateSwitch<int32_t>::kGenericName, "Vantor.Core", 1);
    // State is nested in the template, so this record belongs to the int32_t switch alone. A
    // switch over another type would need its own State and switch records.
    RegisterRecord<StateSwitch<int32_t>::State>(registry)
        .Field("state", &StateSwitch<int32_t>::State::state)
        .Field("activeObjects", &StateSwitch<int32_t>::State::activeObjects);
    // Type() steps from the field list to the type entry, where ClosedOver ties this record to the
    // generic definition with int32_t as its argument.
    RegisterRecord<StateSwitch<int32_t>>(registry)
        .Field("states", &StateSwitch<int32_t>::states)
        .Type()
        .ClosedOver<int32_t>(std::string(StateSwitch<int32_t>::kGenericName));
    // A link made from a path string, not a component; its record names Link as the base.
    platform::json::DescribeRecord<UIElementLink>(registry);

    platform::json::DescribeRecord<SimpleToggle>(registry);
    platform::json::DescribeRecord<vantor::utils::ui::SoundToggle>(registry);
    platform::json::DescribeRecord<AsyncButton>(registry);
    platform::json::DescribeRecord<ClickReminder>(registry);
    platform::json::DescribeRecord<LoadingScreen>(registry);

    platform::json::DescribeRecord<IsometricCameraHandler>(registry);
    platform::json::DescribeRecord<CameraDrag>(registry);
    platform::json::DescribeRecord<CameraScroll>(registry);
    platform::json::DescribeRecord<CameraAnchor>(registry);
}

}  // namespace vantor::core
