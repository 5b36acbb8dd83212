#include "platform/assets/ReferenceScope.h"

namespace platform {

namespace {
thread_local ReferenceScope* current = nullptr;
}

ReferenceScope::ReferenceScope() : previous_(current) { current = this; }
ReferenceScope::~ReferenceScope() { current = previous_; }

ReferenceScope* ReferenceScope::Current() { return current; }

size_t ReferenceScope::ExternalIndex(Object* object) {
    auto [it, added] = externalIndex_.emplace(object, externals_.size());
    if (added) externals_.push_back(object);
    return it->second;
}

}  // namespace platform
