/*
 * Converts prices and event parameters to and from text. Decimal works on whole units and a scale,
 * with no floating point, so trailing zeros survive.
 */
#include "services/analytics/AnalyticsValues.h"

#include <cctype>
#include <limits>
#include <stdexcept>

#include "platform/base/Format.h"

namespace qorvane::core {

Decimal Decimal::Parse(const std::string& text) {
    Decimal result;
    size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
    bool digits = false, point = false;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (!std::isdigit(static_cast<unsigned char>(c))) throw std::invalid_argument("not a decimal: " + text);
        // Checked before multiplying, so that units * 10 + 9 still fits in int64_t. A few values
        // just below the type's maximum are refused too.
        if (result.units > (std::numeric_limits<int64_t>::max() - 9) / 10)
            throw std::invalid_argument("decimal out of range: " + text);
        result.units = result.units * 10 + (c - '0');
        digits = true;
        // For "1.50" units run 1, 15, 150 and scale ends at 2. ".5" gives {5, 1} and "5." gives
        // {5, 0}.
        if (point) ++result.scale;
    }
    if (!digits) throw std::invalid_argument("not a decimal: " + text);
    if (negative) result.units = -result.units;
    return result;
}

std::string Decimal::ToString() const {
    const bool negative = units < 0;
    // Magnitude as text without overflow for the smallest value.
    std::string digits = std::to_string(units);
    if (negative) digits.erase(0, 1);
    if (scale > 0) {
        // Pads so that a digit stands before the point: {6, 3} becomes "0006", then "0.006".
        if (static_cast<int>(digits.size()) <= scale) digits.insert(0, scale - digits.size() + 1, '0');
        digits.insert(digits.size() - scale, ".");
    }
    return negative ? "-" + digits : digits;
}

std::optional<std::string> AnalyticsValue::Text() const {
    return std::visit(
        [](const auto& v) -> std::optional<std::string> {
            using V = std::decay_t<decltype(v)>;
            // None stays distinct from an empty text.
            if constexpr (std::is_same_v<V, std::monostate>)
                return std::nullopt;
            else
                return platform::ToText(v);
        },
        value);
}

}  // namespace qorvane::core
