#pragma once
// Composite formatting of texts that come from outside (localization sheets): numbered
// placeholders "{0}", "{1,-8}" (width, negative = left-aligned), "{2:0.00}" (a number format,
// see NumberFormat) and "{{" / "}}" for literal braces. A malformed placeholder or an index
// without an argument is a failure returned to the caller, never an exception, so that it can
// log and show the raw text.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "assets/values/BigNumber.h"

namespace vantor::core {

// One argument: integers (as 64-bit), doubles, floats, texts, big numbers (shown in their short
// form) and bools ("True"/"False"). Formats apply to numbers; texts, bools and big numbers ignore
// them.
class FormatArgument {
public:
    using Storage = std::variant<int64_t, double, float, std::string, BigNumber, bool>;

    FormatArgument(bool v) : value_(v) {}
    FormatArgument(float v) : value_(v) {}
    FormatArgument(double v) : value_(v) {}
    template <typename I>
        requires(std::is_integral_v<I> && !std::is_same_v<I, bool>)
    FormatArgument(I v) : value_(int64_t(v)) {
        // Unsigned values beyond the signed range keep their digits instead of wrapping.
        if constexpr (std::is_unsigned_v<I> && sizeof(I) >= sizeof(int64_t))
            if (v > uint64_t(INT64_MAX)) value_ = std::to_string(v);
    }
    FormatArgument(std::string v) : value_(std::move(v)) {}
    FormatArgument(std::string_view v) : value_(std::string(v)) {}
    FormatArgument(const char* v) : value_(std::string(v ? v : "")) {}
    FormatArgument(BigNumber v) : value_(std::move(v)) {}

    const Storage& Value() const { return value_; }
    // The argument's text with `format` ("" for none); false when the format does not fit it.
    bool TryToText(std::string_view format, std::string& out) const;

private:
    Storage value_;
};

using FormatArguments = std::vector<FormatArgument>;

struct FormatResult {
    bool ok = false;
    std::string text;   // the formatted text when ok
    std::string error;  // what was wrong, for the log, when not ok
    explicit operator bool() const { return ok; }
};

class CompositeFormat {
public:
    static FormatResult TryFormat(std::string_view pattern, const FormatArguments& args);
    // Throws FormatException("Input string was not in a correct format.") on failure.
    static std::string Format(std::string_view pattern, const FormatArguments& args);
};

}  // namespace vantor::core
