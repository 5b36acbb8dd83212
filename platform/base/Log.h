#pragma once
// The engine log: one process-wide logger with info, warning, error and exception levels.
// Sinks receive every entry at or above the minimum level; the console sink is installed by
// default, tests add a CaptureSink (and may remove the console one).
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info = 0, Warning = 1, Error = 2, Exception = 3 };

std::string_view LogLevelName(LogLevel level);
// "info", "warning", "error", "exception" (case-insensitive); false for anything else.
bool ParseLogLevel(std::string_view text, LogLevel& out);

struct LogEntry {
    LogLevel level;
    std::string message;
};

class ILogSink {
public:
    virtual ~ILogSink() = default;
    virtual void Write(const LogEntry& entry) = 0;
};

// Writes "[level] message" lines to stderr.
class ConsoleSink : public ILogSink {
public:
    void Write(const LogEntry& entry) override;
};

// Keeps every entry it sees, for tests.
class CaptureSink : public ILogSink {
public:
    void Write(const LogEntry& entry) override;
    std::vector<LogEntry> Entries() const;
    std::vector<std::string> Messages(LogLevel level) const;
    std::vector<std::string> Messages() const;
    size_t Count(LogLevel level) const;
    // True when some entry of that level contains the text.
    bool Contains(LogLevel level, std::string_view text) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogEntry> entries_;
};

class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Exception(const std::exception_ptr& error);
    static void Exception(const std::exception& error);
    static void Write(LogLevel level, std::string_view message);

    static void AddSink(std::shared_ptr<ILogSink> sink);
    static void RemoveSink(const std::shared_ptr<ILogSink>& sink);
    // Removes the default console sink (and any other).
    static void ClearSinks();
    static void SetMinimumLevel(LogLevel level);
    static LogLevel MinimumLevel();
};

// Adds a capture sink for its lifetime; optionally silences the console meanwhile.
class ScopedLogCapture {
public:
    explicit ScopedLogCapture(bool silenceConsole = true);
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;
    CaptureSink& Sink() { return *sink_; }
    CaptureSink* operator->() { return sink_.get(); }

private:
    std::shared_ptr<CaptureSink> sink_;
    bool silenced_;
};

}  // namespace platform
