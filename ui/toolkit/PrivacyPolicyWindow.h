#pragma once
// The consent window: a rich-text message with links, an agreement toggle and an accept button
// that is usable only while the toggle is on. Accepting answers true and hides the window; the
// window answers nothing when closed otherwise.
#include <string>
#include <string_view>

#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "ui/windows/WindowWithArgsAndResult.h"

namespace platform::ui {
class Button;
}
namespace vantor::core {
class SimpleToggle;
}

namespace qorvane::utils::ui {

class HyperLink;

struct PrivacyPolicyWindowArgs {
    bool acceptedByDefault = false;
    // Rich text with link tags, written into the label unchanged.
    std::string messageBody;
};

class PrivacyPolicyWindow : public vantor::core::WindowWithArgsAndResult<PrivacyPolicyWindowArgs, bool> {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Utils.UI.PrivacyPolicyWindow";
    static constexpr std::string_view kModuleName = "Qorvane.Utils";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<PrivacyPolicyWindow>& record);
    static constexpr std::string_view kAddrSingletonFolder = "Windows";
    using Self = PrivacyPolicyWindow;
    using Args = PrivacyPolicyWindowArgs;

    void Init(vantor::core::WindowsManager* manager) override;
    using WindowWithArgsAndResult::OnStartShowing;
    void OnStartShowing(const Args& arguments) override;

    void OnAgreementToggleValueChanged(bool agreed);
    void OnAccepClick();

    platform::Ref<platform::ui::Button> acceptButton;
    platform::Ref<vantor::core::SimpleToggle> agreementToggle;
    platform::Ref<HyperLink> privacyText;

private:
    void SetAcceptUsable(bool usable);
};

}  // namespace qorvane::utils::ui
