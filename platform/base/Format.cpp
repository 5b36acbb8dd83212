/*
 * Builds message text in two stages: the ToText overloads turn arguments into strings, then
 * FormatList copies the pattern from left to right and puts them in. Floating-point values go
 * through Shortest, which picks a notation by magnitude and takes the digits from std::to_chars.
 */
#include "platform/base/Format.h"

#include <charconv>
#include <cmath>

namespace platform {
namespace {

// Rewrites to_chars output into the system's exponent form: "1e+20" -> "1E+20", "1e-05" -> "1E-05".
std::string FixExponent(std::string text) {
    auto pos = text.find('e');
    if (pos == std::string::npos) return text;
    std::string mantissa = text.substr(0, pos);
    std::string exp = text.substr(pos + 1);
    char sign = '+';
    // The sign is split off so that the padding below counts digits only.
    if (!exp.empty() && (exp[0] == '+' || exp[0] == '-')) {
        sign = exp[0];
        exp = exp.substr(1);
    }
    while (exp.size() < 2) exp.insert(exp.begin(), '0');
    return mantissa + "E" + sign + exp;
}

template <typename F>
std::string Shortest(F value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    // Plain notation for magnitudes the system writes without exponent, scientific otherwise.
    const F mag = std::fabs(value);
    // 1e14 is written out in full and 1e15 becomes "1E+15". Zero is excluded because it lies under
    // the lower limit and would come out as "0E+00".
    const bool scientific = mag != 0 && (mag >= F(1e15) || mag < F(1e-5));
    // Plain notation is limited to this range, which also keeps the text well within buf; a double
    // such as 1e300 would need 301 digits.
    auto res = std::to_chars(buf, buf + sizeof buf, value,
                             scientific ? std::chars_format::scientific : std::chars_format::fixed);
    std::string text(buf, res.ptr);
    if (scientific) return FixExponent(text);
    return text;
}

}  // namespace

std::string ToText(bool value) { return value ? "True" : "False"; }
std::string ToText(float value) { return FloatText(value); }
std::string ToText(double value) { return DoubleText(value); }
std::string ToText(std::string_view value) { return std::string(value); }

// The value stays a float: widened to double, 0.1f would print as "0.10000000149011612".
std::string FloatText(float value) { return Shortest(value); }
std::string DoubleText(double value) { return Shortest(value); }

std::string FormatList(std::string_view pattern, const std::vector<std::string>& args) {
    static const char* kBad = "Input string was not in a correct format.";
    std::string out;
    out.reserve(pattern.size() + 16);
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c == '{') {
            if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
                out += '{';
                ++i;
                continue;
            }
            size_t close = pattern.find('}', i);
            if (close == std::string_view::npos) throw FormatException(kBad);
            std::string_view inner = pattern.substr(i + 1, close - i - 1);
            size_t index = 0;
            auto res = std::from_chars(inner.data(), inner.data() + inner.size(), index);
            // The number must fill the braces entirely, so "{}", "{ 0}" and "{0:F2}" all throw.
            if (res.ec != std::errc() || res.ptr != inner.data() + inner.size() || inner.empty())
                throw FormatException(kBad);
            if (index >= args.size())
                throw FormatException("Index (zero based) must be greater than or equal to zero and less than the size of the argument list.");
            // Inserted text is not scanned again, so braces inside an argument stay as they are.
            out += args[index];
            i = close;
        } else if (c == '}') {
            // A closing brace reached here belongs to no placeholder and must be doubled:
            // "{{{0}}}" with "a" gives "{a}".
            if (i + 1 < pattern.size() && pattern[i + 1] == '}') {
                out += '}';
                ++i;
                continue;
            }
            throw FormatException(kBad);
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace platform
