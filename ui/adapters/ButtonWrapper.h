#pragma once
// The UI toolkit's button as an IButton. Callbacks added through AddListener can be removed again
// all at once; handlers wired on onClick directly (the template's own) stay.
#include <string_view>
#include <functional>
#include <vector>

#include "platform/json/RecordBuilderFwd.h"
#include "platform/ui/Button.h"
#include "ui/adapters/IButton.h"

namespace vantor::utils::ui {

class ButtonWrapper : public platform::ui::Button, public vantor::core::IButton {
public:
    static constexpr std::string_view kTypeName = "Vantor.Utils.UI.ButtonWrapper";
    static constexpr std::string_view kModuleName = "Vantor.Utils";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<ButtonWrapper>& record);
    bool Interactable() const override { return interactable(); }
    // Through the toolkit, which also refreshes the button's look.
    void SetInteractable(bool value) override { platform::ui::Button::SetInteractable(value); }
    void AddListener(std::function<void()> action) override;
    // Removes every callback added through AddListener.
    void RemoveAllListeners();

private:
    std::vector<platform::SubscriptionToken> added;
};

}  // namespace vantor::utils::ui

namespace qorvane::utils::ui {

// The toolkit's second button adapter; it behaves as the first.
class ButtonWrapper : public vantor::utils::ui::ButtonWrapper {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Utils.UI.ButtonWrapper";
    static constexpr std::string_view kModuleName = "Qorvane.Utils";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<ButtonWrapper>& record);
};

}  // namespace qorvane::utils::ui
