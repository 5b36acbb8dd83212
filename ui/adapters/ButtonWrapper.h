#pragma once
// The UI toolkit's button as an IButton. Callbacks added through AddListener can be removed again
// all at once; handlers wired on onClick directly (the template's own) stay.
#include <functional>
#include <vector>

#include "platform/ui/Button.h"
#include "ui/adapters/IButton.h"

namespace vantor::utils::ui {

class ButtonWrapper : public platform::ui::Button, public vantor::core::IButton {
public:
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
class ButtonWrapper : public vantor::utils::ui::ButtonWrapper {};

}  // namespace qorvane::utils::ui
