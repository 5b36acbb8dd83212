#pragma once
#include "platform/reflect/TypeRegistry.h"

namespace qorvane::lotterysdk {

// The lottery module, its config and the records of its cloud functions.
void RegisterLotteryTypes(platform::reflect::TypeRegistry& registry);

}  // namespace qorvane::lotterysdk
