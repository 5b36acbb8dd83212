#pragma once
// Unicode-aware text helpers over UTF-8 strings (views into the given text where they can).
#include <string>
#include <string_view>

namespace vantor::core {

class TextUtils {
public:
    // The system's white space (platform::codec::IsWhiteSpace): U+0009-000D, U+0020, U+0085,
    // U+00A0, U+1680, U+2000-200A, U+2028, U+2029, U+202F, U+205F, U+3000.
    static bool IsWhiteSpace(char32_t c);
    static std::string_view TrimStart(std::string_view text);
    static std::string_view TrimEnd(std::string_view text);
    static std::string_view Trim(std::string_view text);
    // The first character (code point) upper- or lower-cased, the rest unchanged; "" stays "".
    static std::string UpperFirst(std::string_view text);
    static std::string LowerFirst(std::string_view text);
};

}  // namespace vantor::core
