#pragma once
// The text side of JSON: our own writer (exact number and string forms) and a reader over
// nlohmann-json that tolerates unpaired surrogate escapes.
//
// Writer rules:
// - compact by default: no spaces, no line breaks; the indented form uses two spaces per level and
//   "name": value.
// - strings: '"' and '\\' escaped, controls below U+0020 as \b \f \n \r \t or else \u00XX (lower-case
//   hex), every other character raw UTF-8; invalid UTF-8 sequences are written as U+FFFD so that the
//   text can always be read back.
// - floating numbers: the shortest text that reads back as the same double, with ".0" added to
//   integral values (1.0, 100.0; 1e+20 keeps its exponent); NaN and infinities as the strings "NaN",
//   "Infinity" and "-Infinity".
// - single-precision values enter the document through FloatToDom, which stores the double nearest to
//   the float's own shortest text (0.1f is written 0.1, never 0.10000000149011612).
//
// Reader: before parsing, every \uD800-\uDFFF escape without its partner and every invalid UTF-8
// sequence is replaced by U+FFFD (nlohmann would otherwise reject the whole document); the document is
// then read by ReadDom (DomReader.h: at most kMaxJsonDepth levels, linear in the text's size).
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/Dom.h"

namespace platform::json {

class JsonText {
public:
    static std::string Dump(const Dom& value, bool indented = false);
    static void DumpTo(std::string& out, const Dom& value, bool indented = false);

    // Parses a whole document. On failure returns nothing and, when `error` is given, stores the
    // parser's message there.
    static std::optional<Dom> Parse(std::string_view text, std::string* error = nullptr);

    // The text with unpaired surrogate escapes and invalid UTF-8 replaced by U+FFFD (unchanged
    // otherwise).
    static std::string Sanitize(std::string_view text);
    static bool NeedsSanitizing(std::string_view text);

    // "0.1", "1.0", "1e+20", "NaN", "Infinity", "-Infinity" (the text written for a float member,
    // without the quotes of the non-finite strings).
    static std::string FloatText(float value);
    static std::string DoubleText(double value);
    static std::string FloatingText(float value) { return FloatText(value); }
    static std::string FloatingText(double value) { return DoubleText(value); }
    static Dom FloatToDom(float value);
    static Dom DoubleToDom(double value);

    // Appends `text` as a JSON string literal (with quotes).
    static void AppendString(std::string& out, std::string_view text);
};

}  // namespace platform::json
