/*
 * Asks the player to confirm a purchase in a dialog and reports yes or no through a callback. The
 * dialog is fetched asynchronously, and its answer, its hiding and each failure all lead to one
 * shared callback that fires a single time.
 */
#include "economy/store/WindowPurchaseConfirmer.h"

#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "ui/standard/DialogWindow.h"
#include "ui/windows/IWindowsManager.h"

namespace qorvane::core::store {

WindowPurchaseConfirmer::WindowPurchaseConfirmer(vantor::core::IWindowsManager& windowsManager,
                                                 std::string dialogAddress)
    : windows(windowsManager), dialog(std::move(dialogAddress)) {}

std::string WindowPurchaseConfirmer::MessageOf(const platform::sdk::StoreProduct& product) {
    return product.title + "\n" + product.priceText;
}

void WindowPurchaseConfirmer::Confirm(const platform::sdk::StoreProduct& product, std::function<void(bool)> decided) {
    // Whichever comes first - the answer or the dialog hidden without one - decides, once.
    auto answer = std::make_shared<std::function<void(bool)>>(std::move(decided));
    auto once = [answer](bool confirmed) {
        // The callback is emptied before it runs, so a later or nested call finds nothing to do.
        // After a yes, the dialog's hiding also reports false, which is ignored here.
        if (auto callback = std::exchange(*answer, nullptr)) callback(confirmed);
    };
    const std::string message = MessageOf(product);
    auto fetched = windows.GetWindow<vantor::utils::ui::DialogWindow>(&dialog);
    fetched->Done([this, once, message, weak = std::weak_ptr<bool>(alive)](vantor::utils::ui::DialogWindow* window) {
        // The confirmer may be gone by the time the dialog arrives; the purchase is then declined
        // without touching its members.
        if (weak.expired()) return once(false);
        if (!window) {
            platform::Log::Error("The purchase dialog is not a DialogWindow: cancelled");
            return once(false);
        }
        window->ShowDialog(message, "#buy", "#cancel")->Done([once](bool yes) { once(yes); });
        windows.Show(window);
        window->HidePromise()->Done([once] { once(false); });
    });
    fetched->Catch([once](const std::exception_ptr& error) {
        platform::Log::Error("Cannot show the purchase dialog: " + platform::MessageOf(error));
        once(false);
    });
}

}  // namespace qorvane::core::store
