#pragma once
// Appends one JSON line per event to a file, flushed after each line, so that a run that stops at
// any moment leaves every event written so far:
//   {"ts":1767000000,"provider":"attribution","event":"af_ad_view","params":{"af_currency":"USD"}}
// Invalid UTF-8 in names or values is replaced, never thrown. The folder is made when missing.
// When the file cannot be opened the sink reports it once and drops the events.
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/sdk/analytics/IAnalyticsSink.h"

namespace platform::sdk {

class JsonlAnalyticsSink : public IAnalyticsSink {
public:
    explicit JsonlAnalyticsSink(std::filesystem::path file);

    void Write(const AnalyticsEvent& event) override;
    bool IsOpen() const { return out.is_open() && out.good(); }
    const std::filesystem::path& File() const { return file; }

    // The line written for `event` (without its line end).
    static std::string LineOf(const AnalyticsEvent& event);
    // `<data folder>/analytics/events.jsonl`.
    static std::filesystem::path DefaultFile(const std::filesystem::path& dataFolder);

private:
    std::filesystem::path file;
    std::ofstream out;
    bool reported = false;
};

}  // namespace platform::sdk
