/*
 * Turns analytics events into JSON lines appended to a file that the constructor opens and the
 * sink keeps open.
 */
#include "platform/sdk/analytics/JsonlAnalyticsSink.h"

#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/base/Log.h"

namespace platform::sdk {

JsonlAnalyticsSink::JsonlAnalyticsSink(std::filesystem::path path) : file(std::move(path)) {
    std::error_code ec;
    // The error code keeps a failed folder creation from throwing; the open below then fails and
    // Write reports it.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // Appending keeps the lines of earlier runs, and binary mode keeps each line end a single
    // byte.
    out.open(file, std::ios::out | std::ios::app | std::ios::binary);
}

std::filesystem::path JsonlAnalyticsSink::DefaultFile(const std::filesystem::path& dataFolder) {
    return dataFolder / "analytics" / "events.jsonl";
}

std::string JsonlAnalyticsSink::LineOf(const AnalyticsEvent& event) {
    // Starts as an object so that an event without parameters gives {} and not null.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [key, value] : event.params) {
        if (value)
            params[key] = *value;
        else
            params[key] = nullptr;
    }
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["ts"] = event.ts;
    line["provider"] = event.provider;
    line["event"] = event.name;
    line["params"] = std::move(params);
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void JsonlAnalyticsSink::Write(const AnalyticsEvent& event) {
    // Also taken after a failed write, since IsOpen() tests the stream's state too.
    if (!IsOpen()) {
        if (!reported) platform::Log::Error("Analytics: cannot write " + file.string() + "; events are dropped");
        reported = true;
        return;
    }
    out << LineOf(event) << '\n';
    out.flush();
}

}  // namespace platform::sdk
