/*
 * Ties a text label to the wallet's credits through two waits, first for the App to load and then
 * for the wallet module. Each callback holds a Ref instead of a bare pointer and does nothing once
 * the view is gone. After binding, every notification rewrites the label and compares the
 * withdrawn count with the one before.
 */
#include "meta/wallet/WalletView.h"

#include <string>

#include "kernel/app/App.h"
#include "meta/wallet/IWalletManager.h"
#include "platform/core/Ref.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/json/RecordBuilder.h"
#include "services/rateus/RateUsManager.h"
#include "ui/pools/AppLookups.h"
#include "ui/windows/InterfaceFieldCodec.h"

namespace qorvane::wallet {

void WalletView::Describe(platform::json::RecordBuilder<WalletView>& record) {
    record.Base<platform::Component>()
        .Field("showRateUsOnCreditsWithdrawn", &WalletView::showRateUsOnCreditsWithdrawn)
        .Field("amountText", &WalletView::amountText);
}

void WalletView::Awake() {
    platform::Ref<WalletView> self(this);
    vantor::core::AppLookups::ExecuteOnLoad([self] {
        WalletView* view = self.Get();
        if (!view) return;
        vantor::core::IApp* owner = view->app ? view->app : vantor::core::App::Core();
        if (!owner) return;
        owner->WaitForModule<IWalletManager>([self](const std::shared_ptr<vantor::core::IModule>& module) {
            WalletView* bound = self.Get();
            auto manager = std::dynamic_pointer_cast<IWalletManager>(module);
            if (bound && manager) bound->Bind(manager);
        });
    });
}

void WalletView::Bind(const std::shared_ptr<IWalletManager>& manager) {
    // A second binding would add another subscription and overwrite the token needed to remove the
    // first.
    if (walletManager_) return;
    walletManager_ = manager;
    // Read before subscribing, so withdrawals made before the view existed do not count as growth.
    prevCreditsWithdrawn_ = manager->CreditsWithdrawn();
    amountText.SetText(std::to_string(manager->Credits().Value()));
    platform::Ref<WalletView> self(this);
    creditsToken_ = manager->Credits().AddOnValueChanged([self](const int& credits) {
        if (WalletView* view = self.Get()) view->OnCredits(credits);
    });
}

void WalletView::OnCredits(int credits) {
    amountText.SetText(std::to_string(credits));
    const int withdrawn = walletManager_->CreditsWithdrawn();
    // Bound at 2 withdrawn, a notification that finds 3 asks for a rating; the next one that still
    // finds 3 does not.
    if (showRateUsOnCreditsWithdrawn && prevCreditsWithdrawn_ && *prevCreditsWithdrawn_ < withdrawn) {
        vantor::core::IApp* owner = app ? app : vantor::core::App::Core();
        if (auto rateUs = owner ? owner->GetModule<qorvane::rateus::IRateUsManager>() : nullptr) rateUs->TryToRateUs();
    }
    // Stored even when the flag is off or the count fell, so the next comparison is with the
    // latest count.
    prevCreditsWithdrawn_ = withdrawn;
}

void WalletView::OnDestroy() {
    // A view destroyed before it was bound has no manager and no token, and skips this.
    if (walletManager_ && creditsToken_) walletManager_->Credits().RemoveOnValueChanged(creditsToken_);
    creditsToken_ = 0;
}

}  // namespace qorvane::wallet
