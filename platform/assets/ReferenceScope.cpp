/*
 * Links scopes through previous_ into a stack per thread, so a nested scope hides the outer one
 * until it ends. Scopes must end in reverse order of creation, on the thread that made them.
 */
#include "platform/assets/ReferenceScope.h"

#include "platform/assets/Asset.h"

namespace platform {

namespace {
thread_local ReferenceScope* current = nullptr;
}

ReferenceScope::ReferenceScope() : previous_(current) { current = this; }
ReferenceScope::~ReferenceScope() { current = previous_; }

ReferenceScope* ReferenceScope::Current() { return current; }

size_t ReferenceScope::ExternalIndex(Object* object) {
    // emplace leaves an existing entry alone, so a repeated object gets its first index back.
    auto [it, added] = externalIndex_.emplace(object, externals_.size());
    if (added) externals_.push_back(object);
    return it->second;
}

size_t ReferenceScope::HoldAsset(std::shared_ptr<Asset> asset) {
    heldAssets_.push_back(std::move(asset));
    return heldAssets_.size() - 1;
}

}  // namespace platform
