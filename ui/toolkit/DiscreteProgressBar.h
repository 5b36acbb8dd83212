#pragma once
// A progress bar made of segments: SetUp(current, total) shows `total` segments (an element set of
// DiscreteBarElements), the first `current` of them lit. Fractions are not supported.
#include <string_view>
#include <utility>

#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "ui/adapters/IProgressBar.h"
#include "ui/lists/ElementFor.h"
#include "ui/lists/ElementSet.h"

namespace qorvane::utils::ui {

class DiscreteProgressBar : public vantor::utils::ui::ElementFor<std::pair<int, int>>, public vantor::core::IProgressBar {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Utils.UI.DiscreteProgressBar";
    static constexpr std::string_view kModuleName = "Qorvane.Utils";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<DiscreteProgressBar>& record);

    using ElementFor::SetUp;
    void SetUp(int current, int total) override;
    // Logs "Not supported, only discrete values" and changes nothing.
    void SetUp(float progressNormalized) override;

    void OnClicked() override {}
    void OnSetUp(const std::pair<int, int>& value) override;

    platform::Ref<vantor::utils::ui::ElementSet> elements;
};

}  // namespace qorvane::utils::ui
