/*
 * Walks JSON text on demand: a codec asks for the next key, item or value, and the reader moves
 * pos_ past it. All methods share that position, the count of open levels in depth_ and the flag
 * first_, which decides whether a comma is due. A container is read by its Begin call, then by
 * NextKey or NextItem until it reports the end, with one value read or skipped after each key or
 * item; Finish comes last. Strings all go through StringAt, and numbers through SkipNumber. Refuse
 * leaves by an exception with the state as it stood, so a refused reader can't simply go on.
 */
#include "platform/json/TextReader.h"

#include <bit>
#include <cmath>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/codec/Utf.h"
#include "platform/json/DomReader.h"

namespace platform::json {

namespace {

// Only these four count as white space. SkipSpaces sends other control characters here too, but
// they stay in place and the next token check refuses them.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Bytes a string literal takes as they stand: ASCII from the space on, except '"' and '\\'.
struct PlainBytes {
    // Must mark the same bytes as the two wide loops of PlainRunEnd, since the table only decides
    // the last few bytes of a text. 0x7F is plain in all three.
    bool plain[256] = {};
    constexpr PlainBytes() {
        for (int c = 0x20; c < 0x80; ++c) plain[c] = c != '"' && c != '\\';
    }
};
constexpr PlainBytes kPlain;

// Gives -1 for a byte that is no hex digit, which the escape decoder turns into a refusal.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The end of the run of plain bytes (kPlain) from `pos`, sixteen or eight bytes at a time.
size_t PlainRunEnd(const char* data, size_t pos, size_t size) {
#if defined(__SSE2__)
    // As signed bytes, everything above 0x7F is negative: one comparison finds those and the
    // control characters.
    const __m128i space = _mm_set1_epi8(0x20);
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    // The bound keeps each load inside the text; what is left, fewer than 16 bytes, falls to the
    // loops below.
    while (pos + 16 <= size) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos));
        const __m128i stop = _mm_or_si128(_mm_cmplt_epi8(bytes, space),
                                          _mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)));
        // Bit k of the mask stands for byte k, so the lowest set bit is the first stop: a mask of
        // 0x0020 gives pos + 5.
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(stop));
        if (mask) return pos + static_cast<size_t>(std::countr_zero(mask));
        pos += 16;
    }
#endif
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    constexpr uint64_t kHigh = 0x8080808080808080ull;
    while (pos + 8 <= size) {
        uint64_t word;
        // memcpy because data + pos may have any alignment.
        std::memcpy(&word, data + pos, 8);
        // The high bit of a byte of `stops` is set where the word holds a byte above 0x7F, below 0x20,
        // a quote or a backslash ((x - n) & ~x marks a byte below n). A borrow can mark a byte
        // above a marked one, never below, so the lowest mark is the first byte that is not plain.
        const uint64_t quotes = word ^ (kOnes * '"');
        const uint64_t backslashes = word ^ (kOnes * '\\');
        const uint64_t stops = (word | ((word - kOnes * 0x20) & ~word) | ((quotes - kOnes) & ~quotes) |
                                ((backslashes - kOnes) & ~backslashes)) &
                               kHigh;
        if (stops) {
            static_assert(std::endian::native == std::endian::little);
            // In little-endian order the first byte in memory is the lowest of the word. A lowest
            // mark at bit 23 gives 23 / 8 = 2, the third byte.
            return pos + static_cast<size_t>(std::countr_zero(stops) / 8);
        }
        pos += 8;
    }
    while (pos < size && kPlain.plain[static_cast<unsigned char>(data[pos])]) ++pos;
    return pos;
}

}  // namespace

// Keeps a view, not a copy: the text must outlive the reader and every view it hands out.
TextReader::TextReader(std::string_view text) : text_(text) {}

void TextReader::SkipSpaceRun() {
    while (pos_ < text_.size() && IsSpace(text_[pos_])) ++pos_;
}

// Spaces are skipped before the character but not after it; whatever reads next skips its own.
void TextReader::Expect(char c) {
    SkipSpaces();
    if (pos_ >= text_.size() || text_[pos_] != c) Refuse();
    ++pos_;
}

void TextReader::Open() {
    // Tested before counting, so exactly kMaxJsonDepth levels may be open at once. Objects and
    // lists share the count.
    if (depth_ >= static_cast<size_t>(kMaxJsonDepth)) Refuse();
    ++depth_;
    first_ = true;
}

void TextReader::BeginObject() {
    Expect('{');
    Open();
}

std::optional<std::string_view> TextReader::NextKey(std::string& scratch) {
    SkipSpaces();
    if (depth_ == 0) Refuse();
    if (pos_ < text_.size() && text_[pos_] == '}') {
        ++pos_;
        --depth_;
        // Closing a level means the level around it has just finished a value, so a comma is due
        // there. In [[],2] the inner opening set the flag to true; without this reset the outer
        // list would not ask for the comma before 2.
        first_ = false;
        return std::nullopt;
    }
    if (!first_) {
        Expect(',');
        SkipSpaces();
    }
    first_ = false;
    // After a comma a key must follow, so {"a":1,} is refused here.
    if (pos_ >= text_.size() || text_[pos_] != '"') Refuse();
    std::string_view key = StringAt(&scratch);
    // Taking the colon reads no string, so a key that lies in `scratch` is still intact when it is
    // returned.
    Expect(':');
    return key;
}

void TextReader::BeginArray() {
    Expect('[');
    Open();
}

// Says only that an item should follow. For [1,] it returns true after the comma, and the read of
// the value then meets the ']' and refuses.
bool TextReader::NextItem() {
    SkipSpaces();
    if (depth_ == 0) Refuse();
    if (pos_ < text_.size() && text_[pos_] == ']') {
        ++pos_;
        --depth_;
        first_ = false;
        return false;
    }
    if (!first_) Expect(',');
    first_ = false;
    return true;
}

// With a null `out` the escape is checked and passed over but nothing is stored.
void TextReader::DecodeEscape(std::string* out) {
    // pos_ is on the backslash.
    if (pos_ + 1 >= text_.size()) Refuse();
    const char c = text_[pos_ + 1];
    pos_ += 2;
    char plain = 0;
    switch (c) {
        case '"': plain = '"'; break;
        case '\\': plain = '\\'; break;
        case '/': plain = '/'; break;
        case 'b': plain = '\b'; break;
        case 'f': plain = '\f'; break;
        case 'n': plain = '\n'; break;
        case 'r': plain = '\r'; break;
        case 't': plain = '\t'; break;
        case 'u': break;
        default: Refuse();
    }
    if (c != 'u') {
        if (out) out->push_back(plain);
        return;
    }
    // Reads the four hex digits of one UTF-16 unit and leaves pos_ behind them.
    auto unit = [this]() -> char32_t {
        if (pos_ + 4 > text_.size()) Refuse();
        char32_t v = 0;
        for (size_t k = 0; k < 4; ++k) {
            const int h = HexDigit(text_[pos_ + k]);
            if (h < 0) Refuse();
            v = v * 16 + static_cast<char32_t>(h);
        }
        pos_ += 4;
        return v;
    };
    char32_t code = unit();
    if (code >= 0xDC00 && code <= 0xDFFF) Refuse();  // a low surrogate without its high one
    if (code >= 0xD800 && code <= 0xDBFF) {
        if (pos_ + 2 > text_.size() || text_[pos_] != '\\' || text_[pos_ + 1] != 'u') Refuse();
        pos_ += 2;
        const char32_t low = unit();
        if (low < 0xDC00 || low > 0xDFFF) Refuse();
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    if (out) codec::AppendUtf8(*out, code);
}

// Copies nothing until the first escape; up to there the literal equals its text, multi-byte
// characters included, and can be returned as a view. With a null `out` the literal is only
// checked, and the view returned still holds its escapes undecoded.
std::string_view TextReader::StringAt(std::string* out) {
    // pos_ is on the opening quote.
    const size_t start = ++pos_;
    const char* const data = text_.data();
    const size_t size = text_.size();
    bool copied = false;
    while (true) {
        // A run of plain ASCII, taken at once.
        const size_t run = pos_;
        pos_ = PlainRunEnd(data, pos_, size);
        if (copied) out->append(data + run, pos_ - run);
        if (pos_ >= size) Refuse();
        const unsigned char c = static_cast<unsigned char>(data[pos_]);
        if (c == '"') {
            ++pos_;
            if (!copied) return text_.substr(start, pos_ - 1 - start);
            return *out;
        }
        if (c < 0x20) Refuse();
        if (c == '\\') {
            if (!copied && out) {
                // assign, not append: it drops whatever an earlier read left in the buffer. For
                // ab\ncd this stores "ab", the escape adds the line feed, and the next run adds
                // "cd".
                out->assign(data + start, pos_ - start);
                copied = true;
            }
            DecodeEscape(copied ? out : nullptr);
            continue;
        }
        const codec::Utf8Step step = codec::DecodeUtf8At(text_, pos_);
        if (!step.wellFormed) Refuse();
        if (copied) out->append(data + pos_, step.length);
        pos_ += step.length;
    }
}

std::string_view TextReader::ReadStringView(std::string& scratch) {
    SkipSpaces();
    if (pos_ >= text_.size() || text_[pos_] != '"') Refuse();
    return StringAt(&scratch);
}

void TextReader::ReadString(std::string& out) {
    SkipSpaces();
    if (pos_ >= text_.size() || text_[pos_] != '"') Refuse();
    std::string_view read = StringAt(&out);
    // StringAt has already filled `out` if there was an escape; otherwise the view points into the
    // text and is copied here.
    if (read.data() != out.data()) out.assign(read);
}

bool TextReader::ReadBoolean() {
    SkipSpaces();
    // substr cuts at the end of the text, so a shorter rest just compares unequal.
    if (text_.substr(pos_, 4) == "true") {
        pos_ += 4;
        return true;
    }
    if (text_.substr(pos_, 5) == "false") {
        pos_ += 5;
        return false;
    }
    Refuse();
}

void TextReader::ReadNull() {
    SkipSpaces();
    if (text_.substr(pos_, 4) != "null") Refuse();
    pos_ += 4;
}

// Checks the grammar only, not the range, and expects pos_ on the number, with spaces already
// skipped.
bool TextReader::SkipNumber() {
    // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
    bool fractional = false;
    if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
    if (pos_ >= text_.size() || !IsDigit(text_[pos_])) Refuse();
    // A leading zero stands alone: of 01 only the 0 is taken, and the 1 left over fails whatever
    // check comes next.
    if (text_[pos_] == '0') {
        ++pos_;
    } else {
        while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
    }
    if (pos_ < text_.size() && text_[pos_] == '.') {
        fractional = true;
        ++pos_;
        if (pos_ >= text_.size() || !IsDigit(text_[pos_])) Refuse();
        while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
    }
    if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
        fractional = true;
        ++pos_;
        if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
        if (pos_ >= text_.size() || !IsDigit(text_[pos_])) Refuse();
        while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
    }
    return fractional;
}

TextReader::Number TextReader::NumberAt() {
    const size_t start = pos_;
    const bool fractional = SkipNumber();
    const char* first = text_.data() + start;
    const char* last = text_.data() + pos_;
    Number number{};
    // Whole numbers that don't fit fall through to floating: 18446744073709551615 stays unsigned,
    // one more becomes a double. -0 is signed and reads as 0.
    if (!fractional) {
        if (*first == '-') {
            auto [end, error] = std::from_chars(first, last, number.signedWhole);
            if (error == std::errc() && end == last) {
                number.type = Number::Type::Signed;
                return number;
            }
        } else {
            auto [end, error] = std::from_chars(first, last, number.whole);
            if (error == std::errc() && end == last) {
                number.type = Number::Type::Unsigned;
                return number;
            }
        }
    }
    // Floating, as the tree's reader takes it: a number beyond the double range is refused there.
    number.type = Number::Type::Floating;
    auto [end, error] = std::from_chars(first, last, number.floating);
    if (error == std::errc() && end == last) return number;
    if (error == std::errc::result_out_of_range) {
        // Tiny numbers read as the nearest double (0 or a subnormal one); huge ones are refused.
        const std::string copy(first, last);
        char* stop = nullptr;
        number.floating = std::strtod(copy.c_str(), &stop);
        if (stop == copy.c_str() + copy.size() && std::isfinite(number.floating)) return number;
    }
    Refuse();
}

TextReader::Number TextReader::ReadNumber() {
    if (Peek() != Kind::Number) Refuse();
    return NumberAt();
}

Dom TextReader::ReadDom() {
    switch (Peek()) {
        case Kind::Null: ReadNull(); return Dom(nullptr);
        case Kind::Boolean: return Dom(ReadBoolean());
        case Kind::Number: {
            // Peek has already skipped the spaces, so NumberAt can start at pos_.
            const Number number = NumberAt();
            switch (number.type) {
                case Number::Type::Unsigned: return Dom(number.whole);
                case Number::Type::Signed: return Dom(number.signedWhole);
                case Number::Type::Floating: break;
            }
            return Dom(number.floating);
        }
        case Kind::String: {
            std::string value;
            ReadString(value);
            return Dom(std::move(value));
        }
        case Kind::Array: {
            BeginArray();
            Dom list = Dom::array();
            auto& items = list.get_ref<Dom::array_t&>();
            while (NextItem()) items.push_back(ReadDom());
            return list;
        }
        case Kind::Object: break;
    }
    // Small objects with distinct keys are built here; others (a key named twice keeps its first
    // place and takes the last value) by the tree's reader over their text.
    constexpr size_t kSmall = 8;
    // Peek left pos_ on the '{', so going back to this mark later gives the object's text from its
    // first byte.
    const Mark start = Save();
    BeginObject();
    std::pair<std::string, Dom> members[kSmall];
    size_t count = 0;
    std::string scratch;
    bool small = true;
    while (std::optional<std::string_view> key = NextKey(scratch)) {
        bool repeated = false;
        for (size_t i = 0; i < count; ++i) repeated = repeated || members[i].first == *key;
        // The ninth key ends the attempt, as does a repeated one; an object of exactly eight
        // distinct keys is still built here.
        if (repeated || count == kSmall) {
            small = false;
            break;
        }
        // The key is copied before its value is read, because the view is only good until the next
        // read.
        members[count].first.assign(*key);
        members[count].second = ReadDom();
        ++count;
    }
    if (small) {
        Dom object = Dom::object();
        object.get_ref<Dom::object_t&>().reserve(count);
        // The loop above has shown the keys to be distinct, so members are appended in text order
        // without another search.
        for (size_t i = 0; i < count; ++i)
            AppendNewMember(object, std::move(members[i].first), std::move(members[i].second));
        return object;
    }
    // Also takes back the level that BeginObject counted, so `depth` below is the number of levels
    // around this object.
    Restore(start);
    const size_t from = pos_;
    const size_t depth = depth_;
    // Run for its effect on pos_: it finds the end of the object and leaves the reader behind it,
    // as if it had been read here.
    SkipValue();
    // The tree's reader starts counting at this object, so it gets only the levels still free:
    // with 3 open around it, kMaxJsonDepth - 3.
    std::optional<Dom> read =
        platform::json::ReadDom(text_.substr(from, pos_ - from), nullptr, kMaxJsonDepth - static_cast<int>(depth));
    if (!read) Refuse();
    return std::move(*read);
}

// Since numbers are checked for form only, 1e400 can be skipped although ReadNumber refuses it.
void TextReader::SkipValue() {
    switch (Peek()) {
        case Kind::Null: ReadNull(); return;
        case Kind::Boolean: ReadBoolean(); return;
        case Kind::Number: SkipNumber(); return;
        case Kind::String: StringAt(nullptr); return;
        case Kind::Object: {
            BeginObject();
            std::string scratch;
            while (NextKey(scratch)) SkipValue();
            return;
        }
        case Kind::Array:
            BeginArray();
            while (NextItem()) SkipValue();
            return;
    }
}

void TextReader::Finish() {
    SkipSpaces();
    // An open object or list is refused too, even when the text is used up.
    if (pos_ != text_.size() || depth_ != 0) Refuse();
}

}  // namespace platform::json
