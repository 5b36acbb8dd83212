/*
 * Tells a type registry how the wallet types relate, including the base and both interfaces of
 * WalletManager.
 */
#include "meta/wallet/WalletTypes.h"

#include "kernel/modules/Module.h"
#include "meta/wallet/WalletManager.h"
#include "meta/wallet/WalletView.h"
#include "platform/json/RecordBuilder.h"
#include "platform/json/RecordDescription.h"

namespace qorvane::wallet {

void RegisterWalletTypes(platform::reflect::TypeRegistry& registry) {
    // The interface stands for the whole set, so a repeated call ends here before any type is
    // entered twice.
    if (registry.IsRegistered<IWalletManager>()) return;
    using platform::json::DescribeRecord;
    DescribeRecord<Wallet>(registry);
    registry.Register<IWalletManager>().Interface<vantor::core::IModule>();
    registry.Register<WalletManager>()
        .Base<vantor::core::Module>()
        .Interface<IWalletManager>()
        .Interface<qorvane::core::ICountrySource>();
    DescribeRecord<WalletView>(registry);
}

}  // namespace qorvane::wallet
