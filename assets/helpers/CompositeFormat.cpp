/*
 * Expands numbered placeholders in a pattern by one left-to-right scan that copies literal
 * characters and parses each placeholder as index, optional alignment and optional format. A
 * placeholder is resolved as soon as it is parsed: the argument becomes text, is padded and is
 * appended. The first error ends the scan with a message and no partial text; Format turns that
 * into an exception.
 */
#include "assets/helpers/CompositeFormat.h"

#include "assets/helpers/NumberFormat.h"
#include "platform/base/Errors.h"
#include "platform/codec/Utf.h"

namespace vantor::core {

namespace {

// The limits are tested after each digit, so the running values cannot overflow 64 bits; the width
// limit also bounds how much padding one placeholder can demand.
constexpr int64_t kMaxIndex = 1000000;
constexpr int64_t kMaxWidth = 1000000;

FormatResult Fail(std::string why) {
    FormatResult r;
    r.error = std::move(why);
    return r;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool FormatArgument::TryToText(std::string_view format, std::string& out) const {
    return std::visit(
        [&](const auto& v) -> bool {
            using V = std::decay_t<decltype(v)>;
            // This branch also serves unsigned values above INT64_MAX, which the constructor
            // stored as digits, so a number format has no effect on them.
            if constexpr (std::is_same_v<V, std::string>) {
                out = v;
                return true;
            } else if constexpr (std::is_same_v<V, bool>) {
                out = v ? "True" : "False";
                return true;
            } else if constexpr (std::is_same_v<V, BigNumber>) {
                out = v.ToString();
                return true;
            } else {
                return NumberFormat::TryFormat(v, format, out);
            }
        },
        value_);
}

FormatResult CompositeFormat::TryFormat(std::string_view pattern, const FormatArguments& args) {
    std::string out;
    out.reserve(pattern.size());
    size_t i = 0, n = pattern.size();
    while (i < n) {
        char c = pattern[i];
        if (c == '}') {
            if (i + 1 < n && pattern[i + 1] == '}') {
                out.push_back('}');
                i += 2;
                continue;
            }
            return Fail("unmatched '}' at " + std::to_string(i));
        }
        if (c != '{') {
            out.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < n && pattern[i + 1] == '{') {
            out.push_back('{');
            i += 2;
            continue;
        }
        // Keeps the position of the opening brace, which the syntax errors below report.
        size_t start = i++;
        // index
        if (i >= n || !IsDigit(pattern[i])) return Fail("placeholder without index at " + std::to_string(start));
        int64_t index = 0;
        while (i < n && IsDigit(pattern[i])) {
            index = index * 10 + (pattern[i++] - '0');
            if (index >= kMaxIndex) return Fail("placeholder index too large at " + std::to_string(start));
        }
        while (i < n && pattern[i] == ' ') ++i;
        // alignment
        int64_t width = 0;
        bool leftAlign = false;
        if (i < n && pattern[i] == ',') {
            ++i;
            while (i < n && pattern[i] == ' ') ++i;
            if (i < n && pattern[i] == '-') {
                leftAlign = true;
                ++i;
            }
            if (i >= n || !IsDigit(pattern[i])) return Fail("bad alignment at " + std::to_string(start));
            while (i < n && IsDigit(pattern[i])) {
                width = width * 10 + (pattern[i++] - '0');
                if (width >= kMaxWidth) return Fail("alignment too large at " + std::to_string(start));
            }
            while (i < n && pattern[i] == ' ') ++i;
        }
        // format
        std::string format;
        if (i < n && pattern[i] == ':') {
            ++i;
            // The format ends at the first '}', so a brace cannot be escaped here: "{0:0}}" leaves
            // a lone '}' that fails as unmatched.
            while (i < n && pattern[i] != '}') {
                if (pattern[i] == '{') return Fail("'{' inside the format at " + std::to_string(start));
                format.push_back(pattern[i++]);
            }
        }
        if (i >= n || pattern[i] != '}') return Fail("unclosed placeholder at " + std::to_string(start));
        ++i;
        // Checked once the placeholder has parsed, so a syntax error in it is reported ahead of a
        // missing argument.
        if (index >= int64_t(args.size()))
            return Fail("no argument " + std::to_string(index) + " (" + std::to_string(args.size()) + " given)");
        std::string text;
        if (!args[size_t(index)].TryToText(format, text))
            return Fail("format '" + format + "' does not fit argument " + std::to_string(index));
        // Width counts UTF-16 units, so a character beyond U+FFFF takes two. With "{0,5}" the text
        // "abc" gets two blanks in front, with "{0,-5}" two behind; longer text is kept whole.
        int64_t length = int64_t(platform::codec::Utf16Length(text));
        if (width > length) {
            std::string pad(size_t(width - length), ' ');
            text = leftAlign ? text + pad : pad + text;
        }
        out += text;
    }
    FormatResult r;
    r.ok = true;
    r.text = std::move(out);
    return r;
}

std::string CompositeFormat::Format(std::string_view pattern, const FormatArguments& args) {
    FormatResult r = TryFormat(pattern, args);
    // The detailed message is dropped here; callers that want to log it use TryFormat.
    if (!r.ok) throw platform::FormatException("Input string was not in a correct format.");
    return std::move(r.text);
}

}  // namespace vantor::core
