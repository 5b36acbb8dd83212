#pragma once
// The chest room's and the loot box's registered types (handlers, their records and windows).
namespace platform::reflect {
class TypeRegistry;
}

namespace qorvane::hypercasual {
void RegisterChestTypes(platform::reflect::TypeRegistry& registry);
}
