/*
 * Passes a module's messages to the engine log only while its logging is on, errors included.
 */
#include "kernel/Module.h"

#include "platform/base/Log.h"

namespace vantor::core {

bool Module::LogsEnabled() const {
    // A loaded config decides alone; otherwise EnableDebugLog() does, even when a link is set.
    if (configLink) {
        if (auto config = configLink->Value()) return config->enableDebugLog;
    }
    return EnableDebugLog();
}

void Module::Log(std::string_view message) const {
    if (LogsEnabled()) platform::Log::Info(message);
}

void Module::LogWarning(std::string_view message) const {
    if (LogsEnabled()) platform::Log::Warning(message);
}

void Module::LogError(std::string_view message) const {
    if (LogsEnabled()) platform::Log::Error(message);
}

}  // namespace vantor::core
