#pragma once
// The supplier widget inside a skin's button in the skin selector, for a skin sold by a supplier
// of its own: progress of an incremental payment, the supplier's icon and description, and a
// blocker while the supplier is unavailable. A click pays for the skin and, when paid, obtains it;
// the widget is set up again either way (it goes away once the skin is purchased).
#include <string_view>

#include "meta/skins/SkinLinks.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/ui/EventInterfaces.h"
#include "ui/adapters/GenericImage.h"
#include "ui/adapters/GenericText.h"
#include "ui/adapters/ProgressBar.h"

namespace qorvane::skinmanager {

class CustomSkinSupplierView : public platform::Component, public platform::ui::IPointerClickHandler {
public:
    static constexpr std::string_view kTypeName = "Qorvane.SkinManager.CustomSkinSupplierView";
    static constexpr std::string_view kModuleName = "Qorvane.SkinManager";
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }

    vantor::core::ProgressBar progress;
    vantor::core::GenericImage icon;
    vantor::core::GenericText description;
    platform::Ref<platform::GameObject> availabilityBlocker;
    shareddata::skins::SkinLinkPtr skinLink;

    // A skin without a supplier of its own, or a purchased one, switches the widget off.
    void SetUp(const shareddata::skins::SkinLinkPtr& skin);
    // The click does not test availability: the supplier refuses by itself.
    void OnPointerClick(platform::ui::PointerEventData& eventData) override;

    static void Describe(platform::json::RecordBuilder<CustomSkinSupplierView>& record);
};

}  // namespace qorvane::skinmanager
