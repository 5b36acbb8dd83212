#pragma once
// The application states, in the order in which they are reached; states compare by this order.
#include <cstdint>
#include <string>

namespace vantor::core {

enum class AppState : int32_t {
    Asleep = 0,
    Loading = 1,
    AssetsPreloaded = 2,
    CoreModulesInitialized = 3,
    ModulesInitialized = 4,
    Disposed = 5,
};

// The state's name, as log texts write it.
std::string ToString(AppState state);

}  // namespace vantor::core
