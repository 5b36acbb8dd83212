/*
 * Gives an asset its address and a default name, and flips its destroyed flag at most once,
 * running the hook afterwards.
 */
#include "platform/assets/Asset.h"

namespace platform {

void Asset::Bind(std::string address) {
    address_ = std::move(address);
    if (name_.empty()) {
        size_t slash = address_.find_last_of("/\\");
        name_ = slash == std::string::npos ? address_ : address_.substr(slash + 1);
    }
}

void Asset::MarkDestroyed() {
    if (destroyed_) return;
    destroyed_ = true;
    OnMarkedDestroyed();
}

}  // namespace platform
