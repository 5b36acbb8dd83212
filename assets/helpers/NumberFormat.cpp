/*
 * Turns numbers into text, mostly by way of a decimal digit form on which cutting, padding and
 * grouping are plain string work. Format wraps TryFormat, which passes the value and its kind to
 * FormatDigits; that settles non-finite values and empty formats first, then picks a standard
 * letter or a custom pattern. Where a format rounds, it does so before the integer, fraction and
 * sign are read, because a carry can add a leading digit and a value can become zero.
 */
#include "assets/helpers/NumberFormat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/base/Errors.h"
#include "platform/base/Format.h"

namespace vantor::core {

namespace {

// A decimal number 0.d1d2d3... x 10^exp; no leading or trailing zero digits; empty digits = 0.
struct Digits {
    bool negative = false;
    std::string d;
    // Place of the decimal point relative to the start of `d`: 12.5 is "125" with exp 2, and 0.05
    // is "5" with exp -1.
    int exp = 0;
    bool IsZero() const { return d.empty(); }
};

// Restores the form the other helpers rely on. Trailing zeros go without touching exp, while each
// leading zero removed lowers it: "00120" with exp 5 becomes "12" with exp 3, still 120.
void Normalize(Digits& n) {
    while (!n.d.empty() && n.d.back() == '0') n.d.pop_back();
    size_t lead = 0;
    while (lead < n.d.size() && n.d[lead] == '0') ++lead;
    if (lead > 0) {
        n.d.erase(0, lead);
        n.exp -= int(lead);
    }
    if (n.d.empty()) n.exp = 0;
}

Digits FromInt(int64_t v) {
    Digits n;
    n.negative = v < 0;
    // Negated as unsigned, because the lowest int64_t has no positive counterpart and negating it
    // as signed would overflow.
    uint64_t m = v < 0 ? 0 - uint64_t(v) : uint64_t(v);
    if (m != 0) {
        n.d = std::to_string(m);
        n.exp = int(n.d.size());
    }
    Normalize(n);
    return n;
}

// The finite value with `significant` correctly rounded significant digits.
Digits FromDouble(double v, int significant) {
    Digits n;
    n.negative = std::signbit(v);
    if (v == 0.0) return n;
    char buf[160];
    // Needs a finite value and at least one significant digit. 1250 with 7 digits prints as
    // 1.250000e+03, which is read back as "1250000".
    std::snprintf(buf, sizeof buf, "%.*e", significant - 1, std::fabs(v));
    const char* p = buf;
    n.d.push_back(*p++);
    if (*p == '.') {
        ++p;
        while (*p >= '0' && *p <= '9') n.d.push_back(*p++);
    }
    // The printed exponent counts from after the first digit, but exp counts from before it, hence
    // the extra one.
    if (*p == 'e') n.exp = std::atoi(p + 1) + 1;
    Normalize(n);
    return n;
}

// Exact enough for any precision a format can ask (the cut digit and all before it are exact).
constexpr int kExactDigits = 60;

// Keeps `pos` digits, rounding half away from zero on the next digit.
void Round(Digits& n, int pos) {
    // Nothing to cut; missing places are filled with zeros later by the code that writes the text.
    if (pos >= int(n.d.size())) return;
    // The cut lies before a zero that precedes the first digit, so the value is under half a unit:
    // 0.06 to no decimals has exp -1 and pos -1. At pos 0 the first digit still decides.
    if (pos < 0) {
        n.d.clear();
        n.exp = 0;
        return;
    }
    bool up = n.d[size_t(pos)] >= '5';
    n.d.resize(size_t(pos));
    if (up) {
        // Carries through nines: "996" with exp 1 cut to two digits turns "99" into "00", then
        // gains a leading 1 and exp 2, so 9.96 becomes 10.
        int i = pos - 1;
        while (i >= 0 && n.d[size_t(i)] == '9') n.d[size_t(i--)] = '0';
        if (i < 0) {
            n.d.insert(n.d.begin(), '1');
            ++n.exp;
        } else {
            ++n.d[size_t(i)];
        }
    }
    Normalize(n);
}

// Empty for values below 1, which lets each caller decide whether a zero is shown. Stripped zeros
// come back here: "12" with exp 4 gives "1200".
std::string IntegerDigits(const Digits& n) {
    if (n.exp <= 0) return "";
    std::string s = n.d.substr(0, size_t(std::min<int>(n.exp, int(n.d.size()))));
    s.append(size_t(n.exp) - s.size(), '0');
    return s;
}

std::string FractionDigits(const Digits& n, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) {
        // Negative for zeros between the point and the first digit: 0.05 has exp -1, so the first
        // place is '0' and the second '5'.
        int idx = n.exp + i;
        s.push_back(idx >= 0 && idx < int(n.d.size()) ? n.d[size_t(idx)] : '0');
    }
    return s;
}

std::string Group(const std::string& digits) {
    std::string out;
    size_t len = digits.size();
    for (size_t i = 0; i < len; ++i) {
        // Counts digits from the right, so "1234567" gets commas where six and three digits
        // remain.
        if (i > 0 && (len - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

// Meaningful only after rounding, since a negative value may have become zero by then.
std::string Sign(const Digits& n) { return n.negative && !n.IsZero() ? "-" : ""; }

std::string Fixed(Digits n, int precision, bool grouped) {
    // The first exp digits stand before the point, so this keeps `precision` places after it: 12.5
    // with precision 0 is cut at 2 and gives 13.
    Round(n, n.exp + precision);
    std::string integer = IntegerDigits(n);
    if (integer.empty()) integer = "0";
    std::string text = Sign(n) + (grouped ? Group(integer) : integer);
    if (precision > 0) text += "." + FractionDigits(n, precision);
    return text;
}

std::string Scientific(Digits n, int precision, char e, int minExponentDigits, bool trimZeros) {
    // One digit stands before the point, so precision + 1 digits are kept. 1250 with precision 6
    // becomes "1.250000E+003" when exponents have at least three digits and zeros are not trimmed.
    Round(n, precision + 1);
    std::string mantissa = n.IsZero() ? "0" : n.d.substr(0, 1);
    std::string rest = n.IsZero() ? "" : n.d.substr(1);
    if (!trimZeros) rest.append(size_t(std::max(0, precision - int(rest.size()))), '0');
    if (!rest.empty()) mantissa += "." + rest;
    int exponent = n.IsZero() ? 0 : n.exp - 1;
    std::string digits = std::to_string(std::abs(exponent));
    if (int(digits.size()) < minExponentDigits) digits.insert(0, size_t(minExponentDigits) - digits.size(), '0');
    return Sign(n) + mantissa + e + (exponent < 0 ? "-" : "+") + digits;
}

std::string General(Digits n, int precision, char e) {
    Round(n, precision);
    if (n.IsZero()) return "0";
    // Taken after rounding, which may raise it: 999.9 to three digits becomes 1000, whose exponent
    // 3 is no longer below the precision, so the result is "1E+03".
    int sciExp = n.exp - 1;
    if (sciExp > -5 && sciExp < precision) {
        std::string integer = IntegerDigits(n);
        if (integer.empty()) integer = "0";
        int fraction = std::max(0, int(n.d.size()) - n.exp);
        std::string text = Sign(n) + integer;
        if (fraction > 0) text += "." + FractionDigits(n, fraction);
        return text;
    }
    // The precision matches the digits left, so the second rounding inside Scientific changes
    // nothing.
    return Scientific(n, int(n.d.size()) - 1, e, 2, true);
}

// ---- custom formats ----

std::vector<std::string_view> Sections(std::string_view format) {
    // Holds views into `format`, and at least one entry even for empty text. After two splits a
    // further ';' stays in the last section.
    std::vector<std::string_view> sections;
    size_t start = 0;
    char quote = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '\\') {
            // Steps over the escaped character, so an escaped ';' or quote has no effect here.
            ++i;
        } else if (c == ';' && sections.size() < 2) {
            sections.push_back(format.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(format.substr(start));
    return sections;
}

// Walks a section, calling `literal(text)` for literal text and `special(c, seenPoint)` for the
// format characters 0 # . , %.
template <typename L, typename S>
void Walk(std::string_view section, L literal, S special) {
    bool seenPoint = false;
    for (size_t i = 0; i < section.size(); ++i) {
        char c = section[i];
        if (c == '\'' || c == '"') {
            size_t end = section.find(c, i + 1);
            // An unclosed quote makes the rest of the section literal.
            if (end == std::string_view::npos) end = section.size();
            literal(section.substr(i + 1, end - i - 1));
            i = end;
        } else if (c == '\\') {
            if (i + 1 < section.size()) literal(section.substr(++i, 1));
        } else if (c == '0' || c == '#' || c == ',' || c == '%') {
            special(c, seenPoint);
        } else if (c == '.') {
            // Called before the flag is set, so the handler can tell the first point from later
            // ones.
            special(c, seenPoint);
            seenPoint = true;
        } else {
            literal(section.substr(i, 1));
        }
    }
}

// Walks the chosen section twice: first to count placeholders and scaling, then, with the digits
// rounded and padded, to write the text.
std::string Custom(Digits n, std::string_view format) {
    std::vector<std::string_view> sections = Sections(format);
    std::string_view section = sections[0];
    bool useSign = true;
    // The section is picked from the value before scaling and rounding; an empty one falls back to
    // the first.
    if (n.IsZero() && sections.size() >= 3 && !sections[2].empty()) {
        section = sections[2];
    } else if (n.negative && !n.IsZero() && sections.size() >= 2 && !sections[1].empty()) {
        section = sections[1];
        // The section's own literals, such as parentheses, stand in for the minus sign.
        useSign = false;
    }

    int intCount = 0, firstZero = -1, fracCount = 0, lastZero = -1, pendingCommas = 0, scaleCommas = 0;
    int percent = 0;
    bool grouping = false, pointSeen = false;
    Walk(section, [](std::string_view) {}, [&](char c, bool afterPoint) {
        switch (c) {
            case '0':
            case '#':
                if (!afterPoint) {
                    // A comma's meaning depends on what follows: another integer placeholder makes
                    // it grouping, as in "#,##0", while the point or the section's end makes it a
                    // division by 1000.
                    if (pendingCommas > 0) grouping = true;
                    pendingCommas = 0;
                    if (c == '0' && firstZero < 0) firstZero = intCount;
                    ++intCount;
                } else {
                    if (c == '0') lastZero = fracCount;
                    ++fracCount;
                }
                break;
            case ',':
                if (!afterPoint && intCount > 0) ++pendingCommas;
                break;
            case '.':
                if (!afterPoint) {
                    pointSeen = true;
                    scaleCommas = pendingCommas;
                    pendingCommas = 0;
                }
                break;
            case '%':
                ++percent;
                break;
        }
    });
    if (!pointSeen) scaleCommas = pendingCommas;

    // Shifts the point by two places per '%' and back three per scaling comma. This precedes
    // rounding so that the shown digits are the ones rounded: 0.125 with "0%" gives "13%". Zero
    // must keep exp 0, or IntegerDigits would pad it with extra zeros.
    if (!n.IsZero()) n.exp += 2 * percent - 3 * scaleCommas;
    Round(n, n.exp + fracCount);

    std::string integer = IntegerDigits(n);
    // Every integer placeholder from the first '0' onward demands a digit: "#,##0" needs one,
    // "0##" needs three.
    int minInt = firstZero < 0 ? 0 : intCount - firstZero;
    if (int(integer.size()) < minInt) integer.insert(0, size_t(minInt) - integer.size(), '0');
    // Follows the padding so that added zeros are grouped too: 5 with "0,000" gives "0,005".
    if (grouping) integer = Group(integer);
    // Filled to the full width, then stripped of zeros back to the last '0' placeholder: 1.5 with
    // "0.0##" goes from "500" to "5".
    std::string fraction = FractionDigits(n, fracCount);
    while (int(fraction.size()) > lastZero + 1 && !fraction.empty() && fraction.back() == '0') fraction.pop_back();

    // Stands before any leading literal, so -5 with "$0" gives "-$5".
    std::string out = useSign ? Sign(n) : "";
    bool integerDone = false, pointDone = false;
    Walk(section, [&](std::string_view text) { out += text; }, [&](char c, bool afterPoint) {
        if ((c == '0' || c == '#') && !afterPoint && !integerDone) {
            out += integer;
            integerDone = true;
        } else if (c == '.' && !pointDone) {
            pointDone = true;
            // Without an integer placeholder before the point, the integer digits still appear:
            // 12.5 with ".00" gives "12.50".
            if (!integerDone) {
                out += integer;
                integerDone = true;
            }
            // The point is dropped along with an empty fraction, so 3 with "0.#" gives "3".
            if (!fraction.empty()) out += "." + fraction;
        } else if (c == '%') {
            out += '%';
        }
    });
    return out;
}

// ---- dispatch ----

bool ParseStandard(std::string_view format, char& letter, int& precision) {
    if (format.empty() || format.size() > 3) return false;
    char c = format[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    // Marks an absent precision, keeping "F" (default decimals) apart from "F0".
    precision = -1;
    if (format.size() > 1) {
        precision = 0;
        for (char d : format.substr(1)) {
            // The whole text is then treated as a custom format.
            if (d < '0' || d > '9') return false;
            precision = precision * 10 + (d - '0');
        }
    }
    letter = c;
    return true;
}

enum class Kind { Integer, Single, Double };

bool FormatDigits(Kind kind, int64_t integer, double real, std::string_view format, std::string& out) {
    // Comes before any look at the format, so NaN and the infinities succeed even with "D", and
    // FromDouble gets finite values.
    if (kind != Kind::Integer && !std::isfinite(real)) {
        out = std::isnan(real) ? "NaN" : real > 0 ? "Infinity" : "-Infinity";
        return true;
    }
    auto exact = [&] { return kind == Kind::Integer ? FromInt(integer) : FromDouble(real, kExactDigits); };
    auto shortest = [&] {
        if (kind == Kind::Integer) return std::to_string(integer);
        return kind == Kind::Single ? platform::FloatText(float(real)) : platform::DoubleText(real);
    };
    char letter = 0;
    int precision = -1;
    if (format.empty()) {
        out = shortest();
        return true;
    }
    if (!ParseStandard(format, letter, precision)) {
        Digits n = kind == Kind::Integer ? FromInt(integer) : FromDouble(real, kind == Kind::Single ? 7 : 15);
        out = Custom(std::move(n), format);
        return true;
    }
    // Clears the ASCII case bit; `letter` keeps the case for the formats whose output follows it.
    char upper = char(letter & ~0x20);
    switch (upper) {
        case 'D': {
            if (kind != Kind::Integer) return false;
            Digits n = FromInt(integer);
            std::string digits = n.IsZero() ? "0" : IntegerDigits(n);
            if (precision > int(digits.size())) digits.insert(0, size_t(precision) - digits.size(), '0');
            // The sign is added after padding and does not count as a digit: -5 with "D4" gives
            // "-0005".
            out = Sign(n) + digits;
            return true;
        }
        case 'X': {
            if (kind != Kind::Integer) return false;
            static const char* hexUpper = "0123456789ABCDEF";
            static const char* hexLower = "0123456789abcdef";
            const char* hex = letter == 'X' ? hexUpper : hexLower;
            // Negative values show their 64-bit two's complement, so -1 gives sixteen F digits.
            // The loop runs at least once, so zero gives "0".
            uint64_t v = uint64_t(integer);
            std::string digits;
            do {
                digits.insert(digits.begin(), hex[v & 0xF]);
                v >>= 4;
            } while (v != 0);
            if (precision > int(digits.size())) digits.insert(0, size_t(precision) - digits.size(), '0');
            out = digits;
            return true;
        }
        case 'F': out = Fixed(exact(), precision < 0 ? 2 : precision, false); return true;
        case 'N': out = Fixed(exact(), precision < 0 ? 2 : precision, true); return true;
        case 'E': out = Scientific(exact(), precision < 0 ? 6 : precision, letter, 3, false); return true;
        case 'P': {
            Digits n = exact();
            // Multiplies by 100 exactly, by moving the point; zero is skipped to keep its exp at
            // 0.
            if (!n.IsZero()) n.exp += 2;
            out = Fixed(std::move(n), precision < 0 ? 2 : precision, true) + " %";
            return true;
        }
        case 'G':
            // "G0" is handled like a plain "G".
            if (precision <= 0) {
                out = shortest();
            } else {
                out = General(exact(), precision, letter == 'g' ? 'e' : 'E');
            }
            return true;
        case 'R': out = shortest(); return true;
        default: return false;
    }
}

const char* kInvalidSpecifier = "Format specifier was invalid.";

}  // namespace

bool NumberFormat::TryFormat(int64_t value, std::string_view format, std::string& out) {
    return FormatDigits(Kind::Integer, value, 0.0, format, out);
}
bool NumberFormat::TryFormat(double value, std::string_view format, std::string& out) {
    return FormatDigits(Kind::Double, 0, value, format, out);
}
bool NumberFormat::TryFormat(float value, std::string_view format, std::string& out) {
    // Widening to double is exact, and the Single kind lets FormatDigits narrow it back for the
    // shortest text.
    return FormatDigits(Kind::Single, 0, double(value), format, out);
}

std::string NumberFormat::Format(int64_t value, std::string_view format) {
    std::string out;
    if (!TryFormat(value, format, out)) throw platform::FormatException(kInvalidSpecifier);
    return out;
}
std::string NumberFormat::Format(double value, std::string_view format) {
    std::string out;
    if (!TryFormat(value, format, out)) throw platform::FormatException(kInvalidSpecifier);
    return out;
}
std::string NumberFormat::Format(float value, std::string_view format) {
    std::string out;
    if (!TryFormat(value, format, out)) throw platform::FormatException(kInvalidSpecifier);
    return out;
}

}  // namespace vantor::core
