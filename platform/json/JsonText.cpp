/*
 * Converts between Dom trees and JSON text. Writing recurses through DumpValue, which hands
 * strings and keys to AppendString and numbers to AppendNumber. Parsing tries the text as given
 * and makes a repaired copy only when that fails and SanitizePass finds something to replace. That
 * one pass serves as both the test and the rewriter, so the two share the same rules.
 */
#include "platform/json/JsonText.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/codec/Utf.h"
#include "platform/json/DomReader.h"

namespace platform::json {

namespace {

constexpr const char* kReplacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// The -1 for a non-digit makes EscapeUnit refuse the whole escape.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The code unit of a "\uXXXX" escape starting at s[i] (the backslash), or -1.
long EscapeUnit(std::string_view s, size_t i) {
    // The length test must come first, since it guards the indexing after it. It also covers a
    // start beyond the end, as when SanitizePass looks for a partner at i + 6 in a text that stops
    // there.
    if (i + 6 > s.size() || s[i] != '\\' || s[i + 1] != 'u') return -1;
    long v = 0;
    for (size_t k = i + 2; k < i + 6; ++k) {
        int h = HexValue(s[k]);
        if (h < 0) return -1;
        // For the digits 00e9 the value goes 0, 0, 14, then 14 * 16 + 9 = 233.
        v = v * 16 + h;
    }
    return v;
}

// One pass over the text; with `out` null it only answers whether anything would change.
bool SanitizePass(std::string_view s, std::string* out) {
    bool changed = false;
    bool inString = false;
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            const codec::Utf8Step step = codec::DecodeUtf8At(s, i);
            if (!step.wellFormed) {
                if (!out) return true;
                changed = true;
                out->append(kReplacement);
            } else if (out) {
                out->append(s.substr(i, step.length));
            }
            // Malformed sequences advance by the decoder's length too, so the loop ends only if
            // that length is never zero.
            i += step.length;
            continue;
        }
        if (c == '"') {
            // An escaped quote inside a string doesn't get here, because the branch below consumes
            // it along with its backslash.
            inString = !inString;
        } else if (c == '\\' && inString && i + 1 < s.size()) {
            long unit = EscapeUnit(s, i);
            if (unit >= 0xD800 && unit <= 0xDBFF) {
                long next = EscapeUnit(s, i + 6);
                if (next >= 0xDC00 && next <= 0xDFFF) {
                    if (out) out->append(s.substr(i, 12));
                    i += 12;
                } else {
                    if (!out) return true;
                    changed = true;
                    out->append("\\uFFFD");
                    i += 6;
                }
                continue;
            }
            // A low surrogate seen here has no partner, since a proper pair was consumed whole
            // above.
            if (unit >= 0xDC00 && unit <= 0xDFFF) {
                if (!out) return true;
                changed = true;
                out->append("\\uFFFD");
                i += 6;
                continue;
            }
            // Any other escape: copy the backslash and the escaped character together.
            if (out) out->append(s.substr(i, 2));
            i += 2;
            continue;
        }
        if (out) out->push_back(static_cast<char>(c));
        ++i;
    }
    return changed;
}

void AppendIndent(std::string& out, int level) {
    out.push_back('\n');
    out.append(static_cast<size_t>(level) * 2, ' ');
}

void AppendNumber(std::string& out, const Dom& value) {
    char buf[32];
    // Unsigned is tested first because nlohmann's is_number_integer is also true for unsigned
    // values, and those above the int64_t maximum would come out wrong through the signed branch.
    if (value.is_number_unsigned()) {
        auto r = std::to_chars(buf, buf + sizeof buf, value.get<uint64_t>());
        out.append(buf, r.ptr);
    } else if (value.is_number_integer()) {
        auto r = std::to_chars(buf, buf + sizeof buf, value.get<int64_t>());
        out.append(buf, r.ptr);
    } else {
        double d = value.get<double>();
        // JSON has no number form for NaN or infinities, so they are written as quoted strings.
        if (std::isfinite(d))
            out.append(JsonText::DoubleText(d));
        else
            JsonText::AppendString(out, JsonText::DoubleText(d));
    }
}

// The recursion goes as deep as the document is nested. The level matters only for the indented
// form.
void DumpValue(std::string& out, const Dom& value, bool indented, int level) {
    switch (value.type()) {
        case Dom::value_t::null:
        case Dom::value_t::discarded:
            out.append("null");
            return;
        case Dom::value_t::boolean:
            out.append(value.get<bool>() ? "true" : "false");
            return;
        case Dom::value_t::number_integer:
        case Dom::value_t::number_unsigned:
        case Dom::value_t::number_float:
            AppendNumber(out, value);
            return;
        case Dom::value_t::string:
            JsonText::AppendString(out, value.get_ref<const std::string&>());
            return;
        case Dom::value_t::array: {
            out.push_back('[');
            bool first = true;
            for (const Dom& item : value) {
                if (!first) out.push_back(',');
                first = false;
                if (indented) AppendIndent(out, level + 1);
                DumpValue(out, item, indented, level + 1);
            }
            // The empty test keeps an empty array as [] on one line, while [1] at level 0 puts 1
            // on its own line, indented by two spaces, and the closing bracket on the next.
            if (indented && !value.empty()) AppendIndent(out, level);
            out.push_back(']');
            return;
        }
        case Dom::value_t::object: {
            out.push_back('{');
            bool first = true;
            for (auto it = value.begin(); it != value.end(); ++it) {
                if (!first) out.push_back(',');
                first = false;
                if (indented) AppendIndent(out, level + 1);
                JsonText::AppendString(out, it.key());
                out.append(indented ? ": " : ":");
                DumpValue(out, it.value(), indented, level + 1);
            }
            if (indented && !value.empty()) AppendIndent(out, level);
            out.push_back('}');
            return;
        }
        // Binary values have no JSON form and are written as null, so their content is lost in the
        // text.
        case Dom::value_t::binary:
            out.append("null");
            return;
    }
}

template <typename F>
std::string ShortestText(F value) {
    // Non-finite values are handled before to_chars, whose spellings for them differ from the
    // names used here.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    std::string text(buf, r.ptr);
    // The suffix keeps an integral value recognisable as floating when read back: 100 becomes
    // 100.0 and negative zero becomes -0.0. A text with an exponent already shows it.
    if (text.find_first_of(".e") == std::string::npos) text.append(".0");
    return text;
}

}  // namespace

void JsonText::AppendString(std::string& out, std::string_view s) {
    static const char* kHex = "0123456789abcdef";
    out.push_back('"');
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            const codec::Utf8Step step = codec::DecodeUtf8At(s, i);
            if (step.wellFormed)
                out.append(s.data() + i, step.length);
            else
                out.append(kReplacement);
            i += step.length;
            continue;
        }
        switch (c) {
            case '"': out.append("\\\""); break;
            case '\\': out.append("\\\\"); break;
            case '\b': out.append("\\b"); break;
            case '\f': out.append("\\f"); break;
            case '\n': out.append("\\n"); break;
            case '\r': out.append("\\r"); break;
            case '\t': out.append("\\t"); break;
            default:
                if (c < 0x20) {
                    out.append("\\u00");
                    out.push_back(kHex[c >> 4]);
                    out.push_back(kHex[c & 0xF]);
                } else {
                    out.push_back(static_cast<char>(c));
                }
        }
        ++i;
    }
    out.push_back('"');
}

std::string JsonText::Dump(const Dom& value, bool indented) {
    std::string out;
    DumpValue(out, value, indented, 0);
    return out;
}

void JsonText::DumpTo(std::string& out, const Dom& value, bool indented) { DumpValue(out, value, indented, 0); }

bool JsonText::NeedsSanitizing(std::string_view text) { return SanitizePass(text, nullptr); }

std::string JsonText::Sanitize(std::string_view text) {
    // A dry run first, so a text that needs no change is simply copied.
    if (!SanitizePass(text, nullptr)) return std::string(text);
    std::string out;
    // The spare room is only a guess: one invalid byte becomes three, so many of them can outgrow
    // it and the string then reallocates.
    out.reserve(text.size() + 16);
    SanitizePass(text, &out);
    return out;
}

std::optional<Dom> JsonText::Parse(std::string_view text, std::string* error) {
    // Read as it stands first: the reader itself refuses invalid UTF-8 and unpaired surrogate escapes,
    // so a text that reads needed no sanitizing and is not scanned a second time.
    std::string firstError;
    if (std::optional<Dom> read = ReadDom(text, &firstError)) return read;
    // After a repair, the error comes from reading the repaired copy, so it describes that text
    // and the first message is dropped.
    if (NeedsSanitizing(text)) return ReadDom(Sanitize(text), error);
    if (error) *error = std::move(firstError);
    return std::nullopt;
}

std::string JsonText::FloatText(float value) { return ShortestText(value); }
std::string JsonText::DoubleText(double value) { return ShortestText(value); }

Dom JsonText::FloatToDom(float value) {
    // Non-finite values become string nodes, which DumpValue later writes quoted like other
    // strings.
    if (!std::isfinite(value)) return Dom(FloatText(value));
    char buf[64];
    // Formatting at float precision and parsing that text as double gives the value a short
    // decimal form; a plain widening would keep the float's rounding error as extra digits.
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    double d = 0;
    std::from_chars(buf, r.ptr, d);
    return Dom(d);
}

Dom JsonText::DoubleToDom(double value) {
    if (!std::isfinite(value)) return Dom(DoubleText(value));
    return Dom(value);
}

}  // namespace platform::json
