/*
 * Parses plain JSON text into a Dom in one pass and gives up on whatever it does not handle
 * itself. QuickReader moves at_ through the text by recursive descent: a read function expects at_
 * on the first character of its value and leaves it just behind. Malformed text, too much depth, a
 * repeated key or a number out of range throws NotPlain, and ReadDomQuickly then has ReadDom read
 * the whole text again. Finished children wait in frames_, by depth, until their container closes
 * and its list can be made at its exact size.
 */
#include "platform/json/QuickDomReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <utility>
#include <vector>

namespace platform::json {

namespace {

using Members = std::vector<std::pair<const std::string, Dom>>;

// Thrown where ReadDom must read the text instead.
struct NotPlain {};

class QuickReader {
public:
    QuickReader(std::string_view text, int maxDepth)
        : at_(text.data()), end_(text.data() + text.size()), maxDepth_(maxDepth) {}

    Dom ReadDocument() {
        SkipSpaces();
        Dom root;
        ReadValue(root, 0);
        SkipSpaces();
        if (at_ != end_) throw NotPlain{};
        return root;
    }

private:
    // Children collected so far at one depth. The key is a non-const string, unlike in Members, so
    // that it can be moved into the finished list.
    struct Frame {
        std::vector<std::pair<std::string, Dom>> members;
        std::vector<Dom> items;
    };

    void SkipSpaces() {
        while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
    }

    // The root is read with depth 0 and each container adds one, so with maxDepth_ 1 the text []
    // passes and [[]] does not. Scalars do not count.
    void ReadValue(Dom& out, int depth) {
        if (at_ == end_) throw NotPlain{};
        switch (*at_) {
            case '{': return ReadObject(out, depth + 1);
            case '[': return ReadArray(out, depth + 1);
            case '"': {
                std::string text;
                ReadString(text);
                out = Dom(std::move(text));
                return;
            }
            case 't': return Literal("true", 4, out, Dom(true));
            case 'f': return Literal("false", 5, out, Dom(false));
            case 'n': return Literal("null", 4, out, Dom(nullptr));
            // Whatever starts no other value lands here and fails the digit test, such as the ]
            // after the trailing comma in [1,].
            default: return ReadNumber(out);
        }
    }

    // The length test comes first so that memcmp does not read past the end. Letters after the
    // word, as in truex, are left for the caller, which finds no separator and gives up.
    void Literal(const char* word, size_t length, Dom& out, Dom value) {
        if (static_cast<size_t>(end_ - at_) < length || std::memcmp(at_, word, length) != 0) throw NotPlain{};
        at_ += length;
        out = std::move(value);
    }

    // This check bounds the recursion, so a container has to call it before it reads a child.
    Frame& FrameAt(int depth) {
        if (depth > maxDepth_) throw NotPlain{};
        if (static_cast<size_t>(depth) >= frames_.size()) frames_.resize(static_cast<size_t>(depth) + 1);
        return frames_[static_cast<size_t>(depth)];
    }

    void ReadObject(Dom& out, int depth) {
        ++at_;  // '{'
        // Frames are kept per depth and reused; deeper values may grow frames_, so the frame is
        // looked up again after each value instead of held by reference.
        const size_t first = FrameAt(depth).members.size();
        SkipSpaces();
        if (at_ != end_ && *at_ == '}') {
            ++at_;
            out = Dom::object();
            return;
        }
        for (;;) {
            SkipSpaces();
            if (at_ == end_ || *at_ != '"') throw NotPlain{};
            std::string key;
            ReadString(key);
            SkipSpaces();
            if (at_ == end_ || *at_ != ':') throw NotPlain{};
            ++at_;
            SkipSpaces();
            Dom value;
            ReadValue(value, depth);
            frames_[static_cast<size_t>(depth)].members.emplace_back(std::move(key), std::move(value));
            SkipSpaces();
            if (at_ == end_) throw NotPlain{};
            if (*at_ == ',') {
                ++at_;
                continue;
            }
            if (*at_ != '}') throw NotPlain{};
            ++at_;
            break;
        }
        auto& done = frames_[static_cast<size_t>(depth)].members;
        const size_t count = done.size() - first;
        // A repeated key: ReadDom keeps its first place and the last value.
        if (count <= 16) {
            // At 16 members this is at most 120 comparisons and no allocation; larger objects sort
            // views of their keys instead. Those views point into `done`, which must not change
            // until the check is over.
            for (size_t i = first + 1; i < done.size(); ++i)
                for (size_t j = first; j < i; ++j)
                    if (done[i].first == done[j].first) throw NotPlain{};
        } else {
            std::vector<std::string_view> keys;
            keys.reserve(count);
            for (size_t i = first; i < done.size(); ++i) keys.emplace_back(done[i].first);
            std::sort(keys.begin(), keys.end());
            if (std::adjacent_find(keys.begin(), keys.end()) != keys.end()) throw NotPlain{};
        }
        out = Dom::object();
        // Through the vector type, members are appended with no look for an equal key, which is
        // right only because repeats have been ruled out above. Reserving the exact count avoids
        // regrowth, which would copy the const keys.
        auto& list = static_cast<Members&>(out.get_ref<Dom::object_t&>());
        list.reserve(count);
        for (size_t i = first; i < done.size(); ++i)
            list.emplace_back(std::move(done[i].first), std::move(done[i].second));
        // Empties the frame for the next object at this depth but keeps its capacity.
        done.resize(first);
    }

    void ReadArray(Dom& out, int depth) {
        ++at_;  // '['
        FrameAt(depth);
        const size_t first = frames_[static_cast<size_t>(depth)].items.size();
        SkipSpaces();
        if (at_ != end_ && *at_ == ']') {
            ++at_;
            out = Dom::array();
            return;
        }
        for (;;) {
            SkipSpaces();
            Dom value;
            ReadValue(value, depth);
            frames_[static_cast<size_t>(depth)].items.push_back(std::move(value));
            SkipSpaces();
            if (at_ == end_) throw NotPlain{};
            if (*at_ == ',') {
                ++at_;
                continue;
            }
            if (*at_ != ']') throw NotPlain{};
            ++at_;
            break;
        }
        auto& done = frames_[static_cast<size_t>(depth)].items;
        out = Dom::array();
        auto& list = out.get_ref<Dom::array_t&>();
        list.reserve(done.size() - first);
        for (size_t i = first; i < done.size(); ++i) list.push_back(std::move(done[i]));
        done.resize(first);
    }

    static int Hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        throw NotPlain{};
    }

    // Four hex digits, highest first: 00e9 gives 14 * 16 + 9 = 233.
    uint32_t Escape4() {
        if (end_ - at_ < 4) throw NotPlain{};
        uint32_t unit = 0;
        for (int i = 0; i < 4; ++i) unit = unit * 16 + static_cast<uint32_t>(Hex(at_[i]));
        at_ += 4;
        return unit;
    }

    // Needs a code point up to 0x10FFFF that is not a surrogate, which the 'u' case of ReadString
    // ensures. 0xE9 takes two bytes, 0xC0 | 3 and 0x80 | 0x29, so C3 A9.
    static void AppendUtf8(std::string& out, uint32_t cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // One UTF-8 sequence starting at at_ (a byte above 0x7F), checked as RFC 3629 has it; copied.
    void CopyUtf8(std::string& out) {
        const auto b = [&](ptrdiff_t i) { return static_cast<unsigned char>(at_[i]); };
        const unsigned char lead = b(0);
        // Checks the length before it reads byte i, so a sequence cut off by the end of the text
        // throws.
        const auto tail = [&](ptrdiff_t i, unsigned char low = 0x80, unsigned char high = 0xBF) {
            if (end_ - at_ <= i || b(i) < low || b(i) > high) throw NotPlain{};
        };
        size_t length = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            tail(1);
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            // After E0 a byte below A0 would make an overlong form, and after ED one above 9F
            // would make a surrogate.
            tail(1, lead == 0xE0 ? 0xA0 : 0x80, lead == 0xED ? 0x9F : 0xBF);
            tail(2);
            length = 3;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            // After F0 a byte below 90 would be overlong, and after F4 one above 8F would pass
            // U+10FFFF.
            tail(1, lead == 0xF0 ? 0x90 : 0x80, lead == 0xF4 ? 0x8F : 0xBF);
            tail(2);
            tail(3);
            length = 4;
        } else {
            throw NotPlain{};
        }
        out.append(at_, length);
        at_ += static_cast<ptrdiff_t>(length);
    }

    void ReadString(std::string& out) {
        ++at_;  // '"'
        for (;;) {
            // Plain ASCII is copied run by run. A run stops at a quote, a backslash, a control
            // character or a non-ASCII byte, each handled below.
            const char* run = at_;
            while (at_ != end_) {
                const unsigned char c = static_cast<unsigned char>(*at_);
                if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
                ++at_;
            }
            out.append(run, static_cast<size_t>(at_ - run));
            if (at_ == end_) throw NotPlain{};
            const unsigned char c = static_cast<unsigned char>(*at_);
            if (c == '"') {
                ++at_;
                return;
            }
            if (c < 0x20) throw NotPlain{};
            if (c >= 0x80) {
                CopyUtf8(out);
                continue;
            }
            // An escape.
            ++at_;
            if (at_ == end_) throw NotPlain{};
            const char e = *at_++;
            switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    uint32_t cp = Escape4();
                    // A low surrogate may not come first; it counts only right behind a high one.
                    if (cp >= 0xDC00 && cp <= 0xDFFF) throw NotPlain{};
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        if (end_ - at_ < 6 || at_[0] != '\\' || at_[1] != 'u') throw NotPlain{};
                        at_ += 2;
                        const uint32_t low = Escape4();
                        if (low < 0xDC00 || low > 0xDFFF) throw NotPlain{};
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    }
                    AppendUtf8(out, cp);
                    break;
                }
                default: throw NotPlain{};
            }
        }
    }

    static bool Digit(char c) { return c >= '0' && c <= '9'; }

    void ReadNumber(Dom& out) {
        const char* start = at_;
        const bool negative = *at_ == '-';
        if (negative) ++at_;
        if (at_ == end_ || !Digit(*at_)) throw NotPlain{};
        // A leading 0 ends the whole part: in 01 the 1 is left over, and the caller gives up on
        // it.
        if (*at_ == '0') {
            ++at_;
        } else {
            while (at_ != end_ && Digit(*at_)) ++at_;
        }
        bool whole = true;
        if (at_ != end_ && *at_ == '.') {
            whole = false;
            ++at_;
            if (at_ == end_ || !Digit(*at_)) throw NotPlain{};
            while (at_ != end_ && Digit(*at_)) ++at_;
        }
        if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
            whole = false;
            ++at_;
            if (at_ != end_ && (*at_ == '+' || *at_ == '-')) ++at_;
            if (at_ == end_ || !Digit(*at_)) throw NotPlain{};
            while (at_ != end_ && Digit(*at_)) ++at_;
        }
        if (whole) {
            uint64_t magnitude = 0;
            for (const char* p = start + (negative ? 1 : 0); p != at_; ++p) {
                const uint64_t digit = static_cast<uint64_t>(*p - '0');
                // Tests magnitude * 10 + digit before computing it. For 18446744073709551616 the
                // last step compares 1844674407370955161 with (UINT64_MAX - 6) / 10 =
                // 1844674407370955160 and throws; with a final 5 the limit is one higher and the
                // value fits.
                if (magnitude > (UINT64_MAX - digit) / 10) throw NotPlain{};  // a float for ReadDom
                magnitude = magnitude * 10 + digit;
            }
            if (!negative) {
                out = Dom(static_cast<Dom::number_unsigned_t>(magnitude));
                return;
            }
            if (magnitude > uint64_t{1} << 63) throw NotPlain{};
            // INT64_MIN is named outright because its magnitude, 2^63, has no positive int64_t
            // that could be negated.
            out = Dom(magnitude == uint64_t{1} << 63 ? INT64_MIN : -static_cast<int64_t>(magnitude));
            return;
        }
        double value = 0;
        // from_chars ignores the locale and takes the minus sign itself, so it is given the text
        // from `start`; it must stop exactly at at_.
        const auto [end, failure] = std::from_chars(start, at_, value);
        // Beyond the double range (or below its smallest): ReadDom's rules for those stand.
        if (failure != std::errc() || end != at_ || !std::isfinite(value)) throw NotPlain{};
        out = Dom(static_cast<Dom::number_float_t>(value));
    }

    const char* at_;
    const char* end_;
    int maxDepth_;
    std::vector<Frame> frames_;
};

}  // namespace

// `error` is passed only to ReadDom, so a quick success leaves it untouched.
std::optional<Dom> ReadDomQuickly(std::string_view text, std::string* error, int maxDepth) {
    try {
        return QuickReader(text, maxDepth).ReadDocument();
    } catch (const NotPlain&) {
        // NotPlain is not a std::exception, so it needs its own handler. ReadDom gets the whole
        // text and takes nothing over from the quick attempt.
        return ReadDom(text, error, maxDepth);
    } catch (const std::exception&) {
        return ReadDom(text, error, maxDepth);  // out of memory, say: the full reader reports it its way
    }
}

}  // namespace platform::json
