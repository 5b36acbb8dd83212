/*
 * Builds the error reports of JSON reading and writing and guards the nesting depth. Each report
 * is counted, then goes to the callback in the options or, without one, to the log; read reports
 * also carry the path to the current value.
 */
#include "platform/base/Log.h"
#include "platform/json/ReadContext.h"
#include "platform/json/WriteContext.h"

namespace platform::json {

void WriteContext::Error(std::string_view message) {
    ++errors_;
    std::string text = "Json serialization error: " + std::string(message);
    if (options_.error)
        options_.error(text);
    else
        Log::Error(text);
}

// After false the depth is unchanged, so LeaveObject must be called only for an object that was
// entered.
bool WriteContext::EnterObject() {
    if (Deepen()) return true;
    Error("Maximum nesting depth exceeded (a reference loop?); the object is left out.");
    return false;
}

std::string ReadContext::Path() const { return PathFrom(0); }

// Pieces "items", 2, "name" give "items[2].name" from depth 0 and "name" from depth 2, as the dot
// is added only after earlier text.
std::string ReadContext::PathFrom(size_t depth) const {
    std::string out;
    for (size_t i = depth; i < path_.size(); ++i) {
        const auto& piece = path_[i];
        if (const auto* name = std::get_if<std::string_view>(&piece)) {
            if (!out.empty()) out.push_back('.');
            out.append(*name);
        } else {
            out.push_back('[');
            out.append(std::to_string(std::get<size_t>(piece)));
            out.push_back(']');
        }
    }
    return out;
}

bool ReadContext::Error(std::string_view message) {
    ++errors_;
    std::string text = "Json deserialization error: " + std::string(message);
    if (!text.empty() && text.back() != '.') text.push_back('.');
    text += " Path '" + Path() + "'.";
    if (options_.warning)
        options_.warning(text);
    else
        Log::Warning(text);
    return false;
}

void ReadContext::Clamped(const std::string& value, const std::string& kept) {
    if (!options_.clamped) {
        Error("Value " + value + " is out of range; " + kept + " is kept");
        return;
    }
    // The callback gets the innermost open record's type and a path relative to that record; with
    // no open record, a null type and the full path.
    const OpenRecord* record = records_.empty() ? nullptr : &records_.back();
    options_.clamped(record ? record->type : nullptr, PathFrom(record ? record->pathDepth : 0), value, kept);
}

bool ReadContext::EnterObject() {
    if (Deepen()) return true;
    Error("The maximum nesting depth was exceeded");
    return false;
}

}  // namespace platform::json
