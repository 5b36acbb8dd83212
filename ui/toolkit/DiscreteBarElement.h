#pragma once
// One segment of a DiscreteProgressBar: its lit object is active exactly when it is lit.
#include <string_view>

#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "ui/lists/ElementFor.h"

namespace qorvane::utils::ui {

class DiscreteBarElement : public vantor::utils::ui::ElementFor<bool> {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Utils.UI.DiscreteBarElement";
    static constexpr std::string_view kModuleName = "Qorvane.Utils";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<DiscreteBarElement>& record);

    void OnClicked() override {}
    void OnSetUp(const bool& value) override;

    platform::Ref<platform::GameObject> activeElement;
};

}  // namespace qorvane::utils::ui
