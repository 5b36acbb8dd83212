#pragma once
// The logger of the App and of the boot component.
#include <exception>
#include <string_view>

namespace vantor::core {

class ILogger {
public:
    virtual ~ILogger() = default;
    virtual void Log(std::string_view message) = 0;
    virtual void LogError(std::string_view message) = 0;
    virtual void LogWarning(std::string_view message) = 0;
    virtual void LogException(const std::exception_ptr& exception) = 0;
};

// Writes every level to the engine log.
class EngineLogger : public ILogger {
public:
    void Log(std::string_view message) override;
    void LogError(std::string_view message) override;
    void LogWarning(std::string_view message) override;
    void LogException(const std::exception_ptr& exception) override;
};

// As EngineLogger, but drops warnings.
class DummyLogger : public EngineLogger {
public:
    void LogWarning(std::string_view /*message*/) override {}
};

}  // namespace vantor::core
