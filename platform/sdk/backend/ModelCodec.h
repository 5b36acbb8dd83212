#pragma once
// How the call records read and write their members (for the records' to_json and from_json).
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "platform/sdk/backend/BackendModels.h"

namespace platform::sdk::backend::codec {

// Reads `key` into `field` when present and not null; otherwise the field keeps its default.
// Integers that do not fit their field fail the read instead of wrapping.
template <class T>
inline void Read(const Json& j, const char* key, T& field) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        if (!it->is_number_integer()) throw std::invalid_argument(std::string(key) + " must be an integer");
        bool fits = it->is_number_unsigned()
                        ? it->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<T>::max())
                        : it->get<int64_t>() >= static_cast<int64_t>(std::numeric_limits<T>::min()) &&
                              (it->get<int64_t>() < 0 || static_cast<uint64_t>(it->get<int64_t>()) <=
                                                             static_cast<uint64_t>(std::numeric_limits<T>::max()));
        if (!fits) throw std::out_of_range(std::string(key) + " does not fit its field");
    }
    it->get_to(field);
}

template <class T>
inline void Read(const Json& j, const char* key, std::optional<T>& field) {
    auto it = j.find(key);
    if (it != j.end() && !it->is_null()) field = it->get<T>();
}

template <class T>
inline void Write(Json& j, const char* key, const std::optional<T>& field) {
    if (field) j[key] = *field;
}

inline void RequireObject(const Json& j, const char* what) {
    if (!j.is_object()) throw std::invalid_argument(std::string(what) + " must be a JSON object");
}

}  // namespace platform::sdk::backend::codec
