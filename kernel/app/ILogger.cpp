/*
 * Forwards each log level to the engine log call of the same level, and turns an AppState into
 * text.
 */
#include "kernel/app/ILogger.h"

#include "kernel/app/AppState.h"
#include "platform/base/Log.h"

namespace vantor::core {

void EngineLogger::Log(std::string_view message) { platform::Log::Info(message); }
void EngineLogger::LogError(std::string_view message) { platform::Log::Error(message); }
void EngineLogger::LogWarning(std::string_view message) { platform::Log::Warning(message); }
void EngineLogger::LogException(const std::exception_ptr& exception) { platform::Log::Exception(exception); }

std::string ToString(AppState state) {
    switch (state) {
        case AppState::Asleep: return "Asleep";
        case AppState::Loading: return "Loading";
        case AppState::AssetsPreloaded: return "AssetsPreloaded";
        case AppState::CoreModulesInitialized: return "CoreModulesInitialized";
        case AppState::ModulesInitialized: return "ModulesInitialized";
        case AppState::Disposed: return "Disposed";
    }
    // Reached by a value with no case above: a cast 42 without an enumerator reads "42". With no
    // default label, compilers can warn when a new state lacks its case.
    return std::to_string(static_cast<int32_t>(state));
}

}  // namespace vantor::core
