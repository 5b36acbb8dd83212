#pragma once
// The wallet module: the balance the UI binds to, re-read from the backend on request and pushed in
// by every call whose answer carries a new balance.
#include <memory>
#include <string>
#include <string_view>

#include "assets/values/StatefulEvent.h"
#include "kernel/modules/IModule.h"
#include "kernel/promises/IPromise.h"

namespace qorvane::wallet {

class IWalletManager : public virtual vantor::core::IModule {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Wallet.IWalletManager";
    static constexpr std::string_view kModuleName = "Qorvane.Wallet";

    // Re-reads the wallet from the backend; resolves whatever the outcome, never rejects.
    virtual vantor::core::IPromisePtr<> Refresh() = 0;
    // Sets the balance locally (the backend already holds it) and saves the wallet.
    virtual void ForceRefresh(int amount) = 0;
    // Set, and its watchers notified, on every load, refresh and forced refresh.
    virtual vantor::core::IStatefulEvent<int>& Credits() = 0;
    // "" and 0 while no wallet is known.
    virtual std::string Country() const = 0;
    virtual int CreditsWithdrawn() const = 0;
};

}  // namespace qorvane::wallet
