#pragma once
// A localized message with one button that closes it, or, once given a confirm callback through
// OnOkay, okay (runs the callback and closes) and cancel (only closes).
//
// The callback is forgotten when new arguments are set, so a callback given right after a request
// (whose promise resolves before the show starts) is kept for that show.
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "ui/adapters/GenericText.h"
#include "ui/windows/WindowWithArgs.h"

namespace platform::ui {
class Button;
}

namespace vantor::utils::ui {

class PopUpWindow : public vantor::core::WindowWithArgs<std::string> {
public:
    static constexpr std::string_view kTypeName = "Vantor.Utils.UI.PopUpWindow";
    static constexpr std::string_view kModuleName = "Vantor.Utils";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<PopUpWindow>& record);
    static constexpr std::string_view kAddrSingletonFolder = "Windows";
    using Self = PopUpWindow;

    void Init(vantor::core::WindowsManager* manager) override;
    void SetArgs(std::string messageKey) override;
    void OnStartShowing(const std::string& messageKey) override;
    void OnOkay(std::function<void()> onOkay);
    void OnOkayClicked();
    bool HasOkayCallback() const { return static_cast<bool>(onOkay); }

    vantor::core::GenericText messageText;
    platform::Ref<platform::ui::Button> okayButton;
    platform::Ref<platform::ui::Button> cancelButton;

private:
    void SetCancelActive(bool active);
    std::function<void()> onOkay;
};

}  // namespace vantor::utils::ui
