#pragma once
// A yes / cancel question: ShowDialog fills the texts and gives the promise of the answer (true for
// yes); the caller shows the window. Closing it otherwise leaves the promise pending.
#include <memory>
#include <string>
#include <string_view>

#include "kernel/promises/TypedPromise.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "ui/adapters/GenericText.h"
#include "ui/windows/Window.h"

namespace platform::ui {
class Button;
}

namespace vantor::utils::ui {

class DialogWindow : public vantor::core::Window {
public:
    static constexpr std::string_view kTypeName = "Vantor.Utils.UI.DialogWindow";
    static constexpr std::string_view kModuleName = "Vantor.Utils";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<DialogWindow>& record);
    using Self = DialogWindow;

    void Init(vantor::core::WindowsManager* manager) override;
    vantor::core::IPromisePtr<bool> ShowDialog(const std::string& messageKey, const std::string& yesKey,
                                               const std::string& cancelKey);
    void OnYesClick() { Answer(true); }
    void OnCancelClick() { Answer(false); }

    vantor::core::GenericText messageText, cancelText, yesText;
    platform::Ref<platform::ui::Button> yesButton, cancelButton;

private:
    void Answer(bool yes);
    vantor::core::PromisePtr<bool> promise;
};

}  // namespace vantor::utils::ui
