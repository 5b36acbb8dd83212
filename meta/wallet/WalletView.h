#pragma once
// The label of the wallet's credits. Once the App has loaded it waits for the wallet module, shows
// the credits in decimal digits and follows every credits notification. When withdrawals grew
// between two notifications (the first compares with the count read at binding) it asks the
// rate-us module for a rating, if `showRateUsOnCreditsWithdrawn` is set and that module is there.
// Without a wallet module it stays unbound.
#include <memory>
#include <optional>
#include <string_view>

#include "platform/base/Event.h"
#include "platform/core/Component.h"
#include "platform/json/RecordBuilderFwd.h"
#include "ui/adapters/GenericText.h"

namespace vantor::core {
class IApp;
}

namespace qorvane::wallet {

class IWalletManager;

class WalletView : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Utils.UI.WalletView";
    static constexpr std::string_view kModuleName = "Qorvane.Utils";
    static void Describe(platform::json::RecordBuilder<WalletView>& record);

    bool showRateUsOnCreditsWithdrawn = true;
    vantor::core::GenericText amountText;

    // The App whose modules it binds to (the running App unless a host sets one).
    vantor::core::IApp* app = nullptr;

    void Awake() override;
    void OnDestroy() override;
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }

    const std::shared_ptr<IWalletManager>& Manager() const { return walletManager_; }

private:
    void Bind(const std::shared_ptr<IWalletManager>& manager);
    void OnCredits(int credits);

    std::optional<int> prevCreditsWithdrawn_;
    std::shared_ptr<IWalletManager> walletManager_;
    platform::SubscriptionToken creditsToken_ = 0;
};

}  // namespace qorvane::wallet
