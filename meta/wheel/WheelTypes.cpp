/*
 * Describes the wheel's data records as pairs of a text key and a member pointer, then registers
 * them in a type registry. RegisterWheelTypes is the entry point: it hands the icon entry, the
 * segment, the window and the button to DescribeRecord, with the registry itself as the record of
 * whether this was already done.
 */
#include "meta/wheel/WheelTypes.h"

#include "assets/links/LinkTypes.h"
#include "assets/misc/AnimationCurveCodec.h"
#include "meta/wheel/FortuneWheelWindow.h"
#include "meta/wheel/ShowFortuneWheelButton.h"
#include "platform/assets/ReferenceCodec.h"
#include "ui/windows/InterfaceFieldCodec.h"
#include "ui/windows/WindowTypes.h"
#include "platform/json/RecordBuilder.h"
#include "platform/json/RecordDescription.h"

namespace qorvane::fortunewheel {

// The key text is written out separately from the member name, so a member can be renamed without
// touching the key, while a changed key no longer matches data written with the old one.
void FortuneWheelReward::GlimmetIcon::Describe(platform::json::RecordBuilder<GlimmetIcon>& record) {
    record.Field("amount", &GlimmetIcon::amount).Field("icon", &GlimmetIcon::icon);
}

// Element is named as the base record, so only the fields the segment adds are listed here.
void FortuneWheelReward::Describe(platform::json::RecordBuilder<FortuneWheelReward>& record) {
    record.Base<vantor::utils::ui::Element>()
        .Field("rewardIcon", &FortuneWheelReward::rewardIcon)
        .Field("rewardAmount", &FortuneWheelReward::rewardAmount)
        .Field("victoryCurve", &FortuneWheelReward::victoryCurve)
        .Field("iconsMap", &FortuneWheelReward::iconsMap);
}

void FortuneWheelWindow::Describe(platform::json::RecordBuilder<FortuneWheelWindow>& record) {
    record.Base<vantor::core::Window>()
        .Field("loadingState", &FortuneWheelWindow::loadingState)
        .Field("readyState", &FortuneWheelWindow::readyState)
        .Field("rewardSet", &FortuneWheelWindow::rewardSet)
        .Field("rewardsAmount", &FortuneWheelWindow::rewardsAmount)
        .Field("maxSpinSpeed", &FortuneWheelWindow::maxSpinSpeed)
        .Field("spinAcceleration", &FortuneWheelWindow::spinAcceleration)
        .Field("glimmetsText", &FortuneWheelWindow::glimmetsText)
        .Field("limitText", &FortuneWheelWindow::limitText)
        .Field("cooldownText", &FortuneWheelWindow::cooldownText)
        .Field("spinButton", &FortuneWheelWindow::spinButton)
        .Field("customNotificationIcon", &FortuneWheelWindow::customNotificationIcon);
}

void RegisterWheelTypes(platform::reflect::TypeRegistry& registry) {
    // The window stands for the whole group: once it is registered, a repeated call returns before
    // describing anything again. A registry that holds the window but not the button would
    // therefore not get the button from this call.
    if (registry.IsRegistered<FortuneWheelWindow>()) return;
    platform::json::DescribeRecord<FortuneWheelReward::GlimmetIcon>(registry);
    platform::json::DescribeRecord<FortuneWheelReward>(registry);
    platform::json::DescribeRecord<FortuneWheelWindow>(registry);
    platform::json::DescribeRecord<ShowFortuneWheelButton>(registry);
}

}  // namespace qorvane::fortunewheel
