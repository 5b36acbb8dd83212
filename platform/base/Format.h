#pragma once
// Text forms and message formatting as the system writes them: "{0}" positional placeholders,
// "{{" and "}}" for literal braces, bools as "True"/"False", enums by name (when the enum has a
// name table), floats in their shortest round-trip form ("0.1", "1", "1E+20", "NaN", "Infinity").
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/base/Errors.h"

namespace platform {

// Name table for an enum: specialise with `static constexpr std::pair<E, std::string_view> names[]`
// or provide an ADL-visible `std::string_view EnumName(E)` returning "" for unknown values.
template <typename E>
struct EnumNames;

template <typename E>
concept HasEnumNames = requires { EnumNames<E>::names; };

template <typename E>
concept HasEnumNameFunction = requires(E e) {
    { EnumName(e) } -> std::convertible_to<std::string_view>;
};

std::string ToText(bool value);
std::string ToText(float value);
std::string ToText(double value);
std::string ToText(std::string_view value);
inline std::string ToText(const std::string& value) { return value; }
inline std::string ToText(const char* value) { return value ? std::string(value) : std::string(); }
inline std::string ToText(char value) { return std::string(1, value); }

template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>)
std::string ToText(T value) {
    return std::to_string(value);
}

template <typename E>
    requires std::is_enum_v<E>
std::string ToText(E value) {
    if constexpr (HasEnumNames<E>) {
        for (auto& [v, n] : EnumNames<E>::names)
            if (v == value) return std::string(n);
    } else if constexpr (HasEnumNameFunction<E>) {
        std::string_view n = EnumName(value);
        if (!n.empty()) return std::string(n);
    }
    return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

template <typename T>
    requires requires(const T& t) {
        { t.ToString() } -> std::convertible_to<std::string>;
    }
std::string ToText(const T& value) {
    return value.ToString();
}

// Shortest round-trip text of a float in the system's form (exponent as "E+20"/"E-05").
std::string FloatText(float value);
std::string DoubleText(double value);

// Replaces "{n}" by args[n]; "{{"/"}}" are literal braces. A placeholder without an argument or a
// malformed one throws FormatException("Input string was not in a correct format.").
std::string FormatList(std::string_view pattern, const std::vector<std::string>& args);

template <typename... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    return FormatList(pattern, std::vector<std::string>{ToText(args)...});
}

}  // namespace platform
