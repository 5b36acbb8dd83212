#include "assets/save/SaveRecord.h"

#include <mutex>
#include <set>

namespace vantor::core {

namespace {

struct SavedRecordTypes {
    std::mutex mutex;
    std::set<std::string, std::less<>> names;
};

// Filled during static initialisation: made on first use, whatever the order of initialisation.
SavedRecordTypes& Listed() {
    static SavedRecordTypes types;
    return types;
}

}  // namespace

void ListSavedRecordType(std::string_view fullName) {
    SavedRecordTypes& types = Listed();
    std::lock_guard lock(types.mutex);
    types.names.emplace(fullName);
}

bool IsSavedRecordType(std::string_view fullName) {
    SavedRecordTypes& types = Listed();
    std::lock_guard lock(types.mutex);
    return types.names.find(fullName) != types.names.end();
}

}  // namespace vantor::core
