#pragma once
// The player's balance on the companion web service, as the backend last reported it: the Glimmet
// credits, the outside platform's coins already withdrawn and the country. The field names are the
// keys of the backend's JSON and of the local save.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::wallet {

struct Wallet {
    static constexpr std::string_view kTypeName = "Qorvane.Wallet.Wallet";
    static constexpr std::string_view kModuleName = "Qorvane.Wallet";
    static void Describe(platform::json::RecordBuilder<Wallet>& record);

    int32_t glimmetCredits = 0;
    int32_t creditsWithdrawn = 0;
    std::string country;
};

}  // namespace qorvane::wallet
