#pragma once
// The simulated store's confirmation in the window: the game's yes / cancel dialog with the
// product's title and its local price text. Yes buys; cancel, or the dialog closed any other way,
// cancels. A dialog that cannot be shown cancels too (with an error).
#include <memory>
#include <string>

#include "platform/sdk/store/SimulatedStore.h"
#include "ui/windows/WindowLink.h"

namespace vantor::core {
class IWindowsManager;
}

namespace qorvane::core::store {

class WindowPurchaseConfirmer : public platform::sdk::IPurchaseConfirmer {
public:
    explicit WindowPurchaseConfirmer(vantor::core::IWindowsManager& windowsManager,
                                     std::string dialogAddress = "Windows/DialogWindow");
    void Confirm(const platform::sdk::StoreProduct& product, std::function<void(bool)> decided) override;

    // The dialog's text for a product: its title, a new line, its price text.
    static std::string MessageOf(const platform::sdk::StoreProduct& product);

private:
    vantor::core::IWindowsManager& windows;
    vantor::core::WindowLink dialog;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace qorvane::core::store
