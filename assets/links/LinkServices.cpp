/*
 * Holds one process-wide provider and calls it on every Storage() request, so no storage pointer
 * is kept here.
 */
#include "assets/links/LinkServices.h"

namespace vantor::core {

namespace {
LinkServices::StorageProvider& Provider() {
    // Never deleted, so it outlives static destruction.
    static LinkServices::StorageProvider* provider = new LinkServices::StorageProvider();
    return *provider;
}
}  // namespace

void LinkServices::SetStorageProvider(StorageProvider provider) { Provider() = std::move(provider); }

ISaveStorage* LinkServices::Storage() { return Provider() ? Provider()() : nullptr; }

}  // namespace vantor::core
