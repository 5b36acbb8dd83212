/*
 * Formats times, multipliers and file sizes, edits small texts, computes with big integers and
 * supplies the random index behind the header's templates. The time texts funnel through Duration,
 * whose total parts choose the layout and whose whole parts fill it. The overloads for C strings
 * check for null and then join the string_view versions. Random draws share one process-wide
 * generator, so each draw affects the ones that follow.
 */
#include "assets/helpers/ExtensionMethods.h"

#include "assets/helpers/NumberFormat.h"
#include "assets/helpers/TextUtils.h"
#include "platform/base/Checked.h"
#include "platform/base/Format.h"

namespace vantor::core {

namespace {

const char* const kSizes[] = {"B", "KB", "MB", "GB", "TB"};

std::string Two(int32_t part) { return NumberFormat::Format(int64_t(part), "00"); }

std::string Localized(const LocalizedText& local, std::string_view key, int32_t count) {
    return local(key, FormatArguments{FormatArgument(count)});
}

std::string CheckedFirstChar(const char* input, bool upper) {
    // Building a string_view from a null pointer is undefined behaviour, so null is refused first.
    if (input == nullptr) throw platform::ArgumentException("Value cannot be null. (Parameter 'input')");
    return upper ? ExtensionMethods::FirstCharToUpper(std::string_view(input))
                 : ExtensionMethods::FirstCharToLower(std::string_view(input));
}

void CheckNotEmpty(std::string_view input) {
    if (input.empty()) throw platform::ArgumentException("input cannot be empty (Parameter 'input')");
}

}  // namespace

int ExtensionMethods::Draw(int n) {
    platform::Random& random = platform::SharedRandom();
    // Index 0 for an empty range names no element; Random copes by walking the sequence, finding
    // no match and falling back to T{}.
    if (n <= 0) {
        random.Engine().discard(1);
        return 0;
    }
    return random.Next(n);
}

std::string ExtensionMethods::ToTimerString(Duration d) {
    // For example, 90061 seconds gives "01d01h", 3661 gives "01:01:01" and 59 gives "00:59".
    if (d.TotalDays() >= 1.0) return Two(d.Days()) + "d" + Two(d.Hours()) + "h";
    if (d.TotalHours() >= 1.0) return Two(d.Hours()) + ":" + Two(d.Minutes()) + ":" + Two(d.Seconds());
    return Two(d.Minutes()) + ":" + Two(d.Seconds());
}
std::string ExtensionMethods::ToTimerString(float seconds) { return ToTimerString(Duration::FromSeconds(double(seconds))); }
std::string ExtensionMethods::ToTimerString(int64_t seconds) { return ToTimerString(Duration::FromSeconds(double(seconds))); }
std::string ExtensionMethods::ToTimerString(int32_t seconds) { return ToTimerString(Duration::FromSeconds(double(seconds))); }

std::string ExtensionMethods::ToDurationString(Duration d, const LocalizedText& local) {
    if (d.TotalDays() >= 1.0) return Localized(local, "#days", d.Days());
    if (d.TotalHours() >= 1.0) return Localized(local, "#hours", d.Hours());
    if (d.TotalMinutes() >= 1.0) return Localized(local, "#minutes", d.Minutes());
    return Localized(local, "#seconds", d.Seconds());
}
std::string ExtensionMethods::ToDurationString(float seconds, const LocalizedText& local) {
    return ToDurationString(Duration::FromSeconds(double(seconds)), local);
}
std::string ExtensionMethods::ToDurationString(int64_t seconds, const LocalizedText& local) {
    return ToDurationString(float(seconds), local);
}
std::string ExtensionMethods::ToTimeAgoString(Duration d, const LocalizedText& local) {
    return ToDurationString(d, local) + " " + local("#ago", FormatArguments{});
}

std::string ExtensionMethods::ToMultiplierString(float multiplier) {
    if (multiplier == 0.0f) return "";
    // Judged on the value before rounding: 2 gives "x 2", while 2.04 gives "x 2.0".
    bool fractional = std::fmod(multiplier, 1.0f) != 0.0f;
    return "x " + NumberFormat::Format(multiplier, fractional ? "0.0" : "0");
}

std::string ExtensionMethods::ToFileSize(int64_t bytes) {
    if (bytes == 0) return std::string("0") + kSizes[0];
    // Negating in unsigned arithmetic keeps the smallest int64_t, which has no positive
    // counterpart, from overflowing.
    uint64_t magnitude = bytes < 0 ? 0 - uint64_t(bytes) : uint64_t(bytes);
    // The base-1024 logarithm gives the unit: for 1536 it is about 1.06, so unit 1, and 1536 /
    // 1024 gives "1.5KB". Zero was handled above because it has no logarithm.
    int unit = int(std::floor(std::log(double(magnitude)) / std::log(1024.0)));
    unit = std::clamp(unit, 0, 4);
    double value = double(magnitude) / std::pow(1024.0, unit);
    value = std::nearbyint(value * 10.0) / 10.0;
    if (bytes < 0) value = -value;
    return platform::DoubleText(value) + kSizes[unit];
}

std::string ExtensionMethods::Paint(std::string_view text, platform::Color color) {
    return "<color=#" + color.ToHex(true) + ">" + std::string(text) + "</color>";
}

std::string ExtensionMethods::FirstCharToUpper(std::string_view input) {
    CheckNotEmpty(input);
    return TextUtils::UpperFirst(input);
}
std::string ExtensionMethods::FirstCharToUpper(const char* input) { return CheckedFirstChar(input, true); }
std::string ExtensionMethods::FirstCharToLower(std::string_view input) {
    CheckNotEmpty(input);
    return TextUtils::LowerFirst(input);
}
std::string ExtensionMethods::FirstCharToLower(const char* input) { return CheckedFirstChar(input, false); }

std::string ExtensionMethods::RemoveExtention(std::string_view path) {
    size_t nameStart = path.find_last_of("/\\");
    nameStart = nameStart == std::string_view::npos ? 0 : nameStart + 1;
    size_t dot = path.rfind('.');
    // A dot before the last separator belongs to a folder: "a.b/file" is returned whole, while
    // "a/b.tar.gz" loses just ".gz".
    if (dot == std::string_view::npos || dot < nameStart) return std::string(path);
    return std::string(path.substr(0, dot));
}

float ExtensionMethods::DivideFloat(const mpz_class& a, const mpz_class& b, int precision) {
    if (sgn(b) == 0) return 0.0f;
    // Scaling before the integer division keeps decimals: 1 / 3 with precision 1000 gives 333,
    // then 0.333.
    mpz_class q = a * precision;
    mpz_tdiv_q(q.get_mpz_t(), q.get_mpz_t(), b.get_mpz_t());
    return float(q.get_d()) / float(precision);
}

mpz_class ExtensionMethods::BigPow(float coefficient, const mpz_class& baseValue, int exponent, int precision) {
    // The cast to unsigned below would turn a negative exponent into a huge one.
    if (exponent < 0) throw platform::ArgumentOutOfRangeException("exponent must not be negative");
    float scaled = std::trunc(float(precision) * coefficient);
    // GMP cannot convert an infinity or NaN, so those go through FloatToInt instead.
    mpz_class c = std::isfinite(scaled) ? mpz_class(double(scaled)) : mpz_class(platform::FloatToInt<int32_t>(scaled));
    mpz_class numerator, denominator;
    mpz_pow_ui(numerator.get_mpz_t(), c.get_mpz_t(), unsigned(exponent));
    mpz_pow_ui(denominator.get_mpz_t(), mpz_class(precision).get_mpz_t(), unsigned(exponent));
    if (sgn(denominator) == 0) throw platform::DivideByZeroException("Attempted to divide by zero.");
    // Multiplying before the one division truncates just once: base 100, coefficient 1.5 and
    // exponent 2 at the default precision give 100 * 2250000000000 / 1000000000000 = 225.
    mpz_class result = baseValue * numerator;
    mpz_tdiv_q(result.get_mpz_t(), result.get_mpz_t(), denominator.get_mpz_t());
    return result;
}

}  // namespace vantor::core
