#pragma once
// The values analytics calls carry: a decimal price that keeps its scale ("1.50" stays "1.50"), and
// the parameter value of a custom event (none, a bool, an integer, a number or a text) with its
// text form (bools "True"/"False", numbers in their shortest round-trip form).
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace qorvane::core {

struct Decimal {
    // The value is units / 10^scale.
    int64_t units = 0;
    int scale = 0;

    // "1.50" -> {150, 2}; "-3" -> {-3, 0}. Throws std::invalid_argument on anything else.
    static Decimal Parse(const std::string& text);
    // The default text form: every digit of the scale ("1.50", "0.006", "-3").
    std::string ToString() const;
};

class AnalyticsValue {
public:
    AnalyticsValue() = default;
    AnalyticsValue(std::nullopt_t) {}
    AnalyticsValue(bool v) : value(v) {}
    AnalyticsValue(int v) : value(int64_t{v}) {}
    AnalyticsValue(int64_t v) : value(v) {}
    AnalyticsValue(double v) : value(v) {}
    AnalyticsValue(std::string v) : value(std::move(v)) {}
    AnalyticsValue(const char* v) : value(v ? std::string(v) : std::string()) {}

    bool IsNone() const { return std::holds_alternative<std::monostate>(value); }
    // None for a missing value; else the value's text form.
    std::optional<std::string> Text() const;

private:
    std::variant<std::monostate, bool, int64_t, double, std::string> value;
};

// The parameters of a custom event, in the caller's order.
using AnalyticsArgs = std::vector<std::pair<std::string, AnalyticsValue>>;

}  // namespace qorvane::core
