/*
 * Hands each log message that reaches the minimum level to a shared list of sinks. The list, the
 * level and the console bookkeeping sit in one state object under one mutex; writing copies the
 * list under that lock and calls the sinks after releasing it. A capture sink guards its entries
 * with a mutex of its own. A scoped capture can take the console out of the list, adds its own
 * sink, and undoes both when it ends.
 */
#include "platform/base/Log.h"

#include <algorithm>
#include <cstdio>

#include "platform/base/Errors.h"

namespace platform {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::shared_ptr<ILogSink>> sinks{std::make_shared<ConsoleSink>()};
    // Members initialise in declaration order, so this must stay below sinks. The kept pointer
    // lets a capture remove exactly this sink and later put the same one back.
    std::shared_ptr<ILogSink> console = sinks.front();
    LogLevel minimum = LogLevel::Info;
    int silenced = 0;  // nested captures that silence the console
};

// Built on first use, so a static initialiser elsewhere can already log; C++ makes that first
// construction thread-safe.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Exception: return "exception";
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return "info";
}

bool ParseLogLevel(std::string_view text, LogLevel& out) {
    std::string lower(text);
    // Takes unsigned char because std::tolower is undefined for negative char values.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (LogLevel level : {LogLevel::Info, LogLevel::Warning, LogLevel::Error, LogLevel::Exception}) {
        if (lower == LogLevelName(level)) {
            out = level;
            return true;
        }
    }
    return false;
}

void ConsoleSink::Write(const LogEntry& entry) {
    std::fprintf(stderr, "[%s] %s\n", std::string(LogLevelName(entry.level)).c_str(), entry.message.c_str());
}

void CaptureSink::Write(const LogEntry& entry) {
    std::lock_guard lock(mutex_);
    entries_.push_back(entry);
}

// Returns a copy, so the caller can walk it while other threads keep logging.
std::vector<LogEntry> CaptureSink::Entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

std::vector<std::string> CaptureSink::Messages(LogLevel level) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (auto& e : entries_)
        if (e.level == level) out.push_back(e.message);
    return out;
}

std::vector<std::string> CaptureSink::Messages() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (auto& e : entries_) out.push_back(e.message);
    return out;
}

size_t CaptureSink::Count(LogLevel level) const {
    std::lock_guard lock(mutex_);
    return size_t(std::count_if(entries_.begin(), entries_.end(), [&](auto& e) { return e.level == level; }));
}

bool CaptureSink::Contains(LogLevel level, std::string_view text) const {
    std::lock_guard lock(mutex_);
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](auto& e) { return e.level == level && e.message.find(text) != std::string::npos; });
}

void CaptureSink::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

void Log::Write(LogLevel level, std::string_view message) {
    std::vector<std::shared_ptr<ILogSink>> sinks;
    {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        // Relies on the enum's numeric order: with minimum Warning (1), Info (0) stops here and
        // Error (2) goes on.
        if (level < s.minimum) return;
        sinks = s.sinks;
    }
    LogEntry entry{level, std::string(message)};
    // Runs unlocked, so a sink may itself log or change the sink list without deadlocking. The
    // copied pointers keep a sink alive if it is removed meanwhile, and it may still get this
    // entry.
    for (auto& sink : sinks) sink->Write(entry);
}

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }
void Log::Exception(const std::exception_ptr& error) { Write(LogLevel::Exception, Describe(error)); }
void Log::Exception(const std::exception& error) { Write(LogLevel::Exception, Describe(error)); }

void Log::AddSink(std::shared_ptr<ILogSink> sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<ILogSink>& sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(std::remove(s.sinks.begin(), s.sinks.end(), sink), s.sinks.end());
}

void Log::ClearSinks() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.clear();
}

void Log::SetMinimumLevel(LogLevel level) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.minimum = level;
}

LogLevel Log::MinimumLevel() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.minimum;
}

ScopedLogCapture::ScopedLogCapture(bool silenceConsole)
    : sink_(std::make_shared<CaptureSink>()), silenced_(silenceConsole) {
    if (silenced_) {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        // Only the outermost silencing capture removes the console: nested ones count 0, 1, 2 on
        // the way in and 2, 1, 0 on the way out.
        if (s.silenced++ == 0) s.sinks.erase(std::remove(s.sinks.begin(), s.sinks.end(), s.console), s.sinks.end());
    }
    // AddSink locks the same non-recursive mutex, so the block above must have released it.
    Log::AddSink(sink_);
}

ScopedLogCapture::~ScopedLogCapture() {
    Log::RemoveSink(sink_);
    if (silenced_) {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        // The search keeps the console from being listed twice, which would print each entry
        // twice.
        if (--s.silenced == 0 && std::find(s.sinks.begin(), s.sinks.end(), s.console) == s.sinks.end())
            s.sinks.push_back(s.console);
    }
}

}  // namespace platform
