#pragma once
// Registration of the wallet's types: the saved record, the module with its interface, the view.
#include "platform/reflect/TypeRegistry.h"

namespace qorvane::wallet {

void RegisterWalletTypes(platform::reflect::TypeRegistry& registry);

}  // namespace qorvane::wallet
