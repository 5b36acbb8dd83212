/*
 * Keeps the last known wallet in memory and publishes its credits to watchers. The wallet comes
 * from three places: the saved copy at init, the answer to "GetWallet", and a forced amount; the
 * last two are also written back to storage. Callbacks that can outlive the module hold a weak
 * pointer to alive_ and test it before they touch any member.
 */
#include "meta/wallet/WalletManager.h"

#include "assets/save/ISaveStorage.h"
#include "kernel/app/IApp.h"
#include "kernel/app/IBoot.h"
#include "platform/json/RecordBuilder.h"
#include "services/backend/ICloudScriptManager.h"

namespace qorvane::wallet {

using vantor::core::CloudResult;
using vantor::core::CloudScriptResponseCode;
using vantor::core::IPromise;
using vantor::core::IPromisePtr;
using vantor::core::Promise;

void Wallet::Describe(platform::json::RecordBuilder<Wallet>& record) {
    record.Field("glimmetCredits", &Wallet::glimmetCredits)
        .Field("creditsWithdrawn", &Wallet::creditsWithdrawn)
        .Field("country", &Wallet::country);
}

WalletManager::WalletManager() = default;

WalletManager::~WalletManager() {
    *alive_ = false;
    // The resume callback captures this module, so it is taken off the boot here; a zero token
    // means none was added.
    if (resumeToken_ && boot_) boot_->RemoveOnResumed(resumeToken_);
}

vantor::core::ISaveStorage* WalletManager::Storage() const {
    return app ? app->Storage<vantor::core::ISaveStorage>() : nullptr;
}

IPromisePtr<> WalletManager::GetInitPromise() {
    std::weak_ptr<bool> weak = alive_;
    boot_ = app ? app->Boot() : nullptr;
    if (boot_)
        resumeToken_ = boot_->AddOnResumed([this, weak] {
            if (!weak.expired()) Refresh();
        });
    if (app)
        app->WaitForModule<vantor::core::ICloudScriptManager>(
            [this, weak](const std::shared_ptr<vantor::core::IModule>& module) {
                if (weak.expired()) return;
                cloudScriptManager_ = std::dynamic_pointer_cast<vantor::core::ICloudScriptManager>(module);
                Refresh();
            });
    if (vantor::core::ISaveStorage* storage = Storage()) {
        if (auto saved = storage->Load<Wallet>()) {
            wallet_ = *saved;
            credits_.SetValue(wallet_->glimmetCredits);
        }
    }
    auto result = Promise<>::Create();
    // Refresh resolves on failure too, and at once when there is no cloud module yet, so init
    // cannot hang on the backend's answer.
    Refresh()->Done([result] { result->Resolve(); });
    return result;
}

IPromisePtr<> WalletManager::Refresh() {
    if (!cloudScriptManager_) return Promise<>::Resolved();
    auto result = Promise<>::Create();
    std::weak_ptr<bool> weak = alive_;
    cloudScriptManager_->ExecuteCloudScript<Wallet>("GetWallet", platform::json::Dom::object(), false)
        ->Done([this, weak, result](const CloudResult<Wallet>& answer) {
            if (!weak.expired() && answer.code == CloudScriptResponseCode::OK && answer.value) {
                // The record is replaced before credits_ is set because watchers read
                // CreditsWithdrawn inside their callback; with the order reversed they would
                // compare against the old count.
                wallet_ = *answer.value;
                Store();
                credits_.SetValue(wallet_->glimmetCredits);
            }
            // Resolved outside the check, so a caller is released even when the answer failed or
            // the module is gone.
            result->Resolve();
        });
    return result;
}

void WalletManager::ForceRefresh(int amount) {
    credits_.SetValue(amount);
    if (!wallet_) wallet_ = Wallet{};
    // Only the credits change: a wallet with 120 credits and 3 withdrawn becomes 50 and 3 after
    // ForceRefresh(50).
    wallet_->glimmetCredits = amount;
    Store();
}

void WalletManager::Store() {
    if (!wallet_) return;
    // Storage gets its own copy, so later changes to wallet_ do not reach the saved object until
    // the next Store.
    if (vantor::core::ISaveStorage* storage = Storage()) storage->Save<Wallet>(std::make_shared<Wallet>(*wallet_));
}

std::string WalletManager::Country() const { return wallet_ ? wallet_->country : std::string(); }

int WalletManager::CreditsWithdrawn() const { return wallet_ ? wallet_->creditsWithdrawn : 0; }

}  // namespace qorvane::wallet
