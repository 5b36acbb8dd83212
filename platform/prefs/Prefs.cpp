/*
 * Keeps the current store in one function-local static pointer, which Open() and Use() replace,
 * Close() empties and Current() checks before use.
 */
#include "platform/prefs/Prefs.h"

#include "platform/base/Errors.h"

namespace platform::prefs {

namespace {

std::shared_ptr<PreferenceStore>& Slot() {
    static std::shared_ptr<PreferenceStore> store;
    return store;
}

}  // namespace

// Replacing the slot drops its share of the previous store, so references from an earlier Open()
// may dangle.
PreferenceStore& Prefs::Open(const std::filesystem::path& folder, PreferenceStoreOptions options) {
    Slot() = std::make_shared<PreferenceStore>(folder, std::move(options));
    return *Slot();
}

void Prefs::Use(std::shared_ptr<PreferenceStore> store) { Slot() = std::move(store); }

void Prefs::Close() { Slot().reset(); }

bool Prefs::IsOpen() { return Slot() != nullptr; }

PreferenceStore& Prefs::Current() {
    if (!Slot()) throw InvalidOperationException("The preference store is not open");
    return *Slot();
}

}  // namespace platform::prefs
