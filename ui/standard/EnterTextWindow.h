#pragma once
// Asks for a text: confirm answers it when it has at least minCharsAmount UTF-16 code units, else
// the "#too_short" message shows and the window stays open. Closing it otherwise leaves the
// result pending. It has no singleton mark: it is reached through a window link.
#include <string>
#include <string_view>

#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "ui/adapters/GenericInputText.h"
#include "ui/adapters/GenericText.h"
#include "ui/standard/EnterTextArgs.h"
#include "ui/windows/WindowWithArgsAndResult.h"

namespace platform::ui {
class Button;
}

namespace vantor::utils::ui {

class EnterTextWindow : public vantor::core::WindowWithArgsAndResult<EnterTextArgs, std::string> {
public:
    static constexpr std::string_view kTypeName = "Vantor.Utils.UI.EnterTextWindow";
    static constexpr std::string_view kModuleName = "Vantor.Utils";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<EnterTextWindow>& record);
    using Self = EnterTextWindow;

    void Init(vantor::core::WindowsManager* manager) override;
    void OnStartShowing(const EnterTextArgs& args) override;
    void OnConfirmClick();

    vantor::core::GenericInputText textField;
    vantor::core::GenericText title;
    platform::Ref<platform::ui::Button> confirmButton;
};

}  // namespace vantor::utils::ui
