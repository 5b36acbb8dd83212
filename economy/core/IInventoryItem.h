#pragma once
// Every countable thing the player owns: one observable amount of any size, optionally capped.
#include <memory>
#include <string_view>

#include "assets/links/SpriteLink.h"
#include "assets/values/BigNumber.h"
#include "assets/values/IStatefulEvent.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::core {

class IInventoryItem {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Core.IInventoryItem";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<IInventoryItem>& record);
    static constexpr bool kPrewarmAsset = true;

    virtual ~IInventoryItem() = default;

    // The observable balance.
    virtual vantor::core::IStatefulEvent<vantor::core::BigNumber>& Amount() = 0;
    // Raises the balance by `amount`, clamped to the cap.
    virtual void Add(const vantor::core::BigNumber& amount) = 0;
    // Lowers the balance by `amount` when that much is held; whether it did.
    virtual bool Take(const vantor::core::BigNumber& amount) = 0;
    virtual std::shared_ptr<vantor::core::SpriteLink> Icon() = 0;
    // A cap is set (above 0) and the balance is at least the cap.
    virtual bool IsMaxedOut() = 0;
    // 0 (or less) means no cap.
    virtual vantor::core::BigNumber MaxAmount() = 0;
};

}  // namespace qorvane::core
