#pragma once
// The wallet module over the cloud function "GetWallet". The backend is the only authority: a
// successful read replaces the wallet, saves it and sets Credits; any other outcome changes
// nothing. A saved copy shows the balance at once on the next start.
//
// Init: every resume of the app starts a refresh; so does the cloud-function module becoming ready
// (at once when it is); the saved wallet is loaded; then one refresh, whose end resolves the init.
// With the cloud module ready at init that makes two "GetWallet" calls.
//
// Before any wallet is known Country is "" and CreditsWithdrawn 0, and ForceRefresh starts a new
// wallet (0 withdrawn, no country) so the forced balance is kept and saved.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "assets/values/StatefulEvent.h"
#include "kernel/modules/Module.h"
#include "meta/wallet/IWalletManager.h"
#include "meta/wallet/Wallet.h"
#include "platform/base/Event.h"
#include "services/ads/AdsPeers.h"

namespace vantor::core {
class ICloudScriptManager;
class IBoot;
class ISaveStorage;
}  // namespace vantor::core

namespace qorvane::wallet {

class WalletManager : public vantor::core::Module, public IWalletManager, public qorvane::core::ICountrySource {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Wallet.WalletManager";
    static constexpr std::string_view kModuleName = "Qorvane.Wallet";

    WalletManager();
    ~WalletManager() override;

    vantor::core::IPromisePtr<> GetInitPromise() override;
    vantor::core::IPromisePtr<> Refresh() override;
    void ForceRefresh(int amount) override;
    vantor::core::IStatefulEvent<int>& Credits() override { return credits_; }
    std::string Country() const override;
    // The country the ads wrapper chooses its interstitial rules by.
    std::optional<std::string> CountryCode() const override { return Country(); }
    int CreditsWithdrawn() const override;

    // The last known record (none until one is loaded or received).
    const std::optional<Wallet>& Current() const { return wallet_; }

private:
    vantor::core::ISaveStorage* Storage() const;
    void Store();

    vantor::core::StatefulEvent<int> credits_{0};
    std::optional<Wallet> wallet_;
    std::shared_ptr<vantor::core::ICloudScriptManager> cloudScriptManager_;
    // The boot outlives its modules.
    vantor::core::IBoot* boot_ = nullptr;
    platform::SubscriptionToken resumeToken_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qorvane::wallet
