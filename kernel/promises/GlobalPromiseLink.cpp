/*
 * Gives the link's forwarding calls their loaded promise, or throws with the path when there is
 * none.
 */
#include "kernel/promises/GlobalPromiseLink.h"

#include "platform/base/Errors.h"

namespace vantor::core {

std::shared_ptr<GlobalPromise> GlobalPromiseLink::Asset() const {
    auto asset = Value();
    if (!asset) throw platform::NullReferenceException("Global promise not loaded: " + GetPath());
    return asset;
}

}  // namespace vantor::core
