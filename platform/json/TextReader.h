#pragma once
// A reader of JSON text for codecs that read straight into their values, without a document tree
// (ReadValueText in FieldCodec.h, Json::DeserializeDirect in Json.h).
//
// It accepts a subset of what ReadDom accepts and gives the same values for it: the grammar of RFC
// 8259 (no comments, no byte-order mark), strings of well-formed UTF-8 with paired surrogate escapes,
// numbers as ReadDom types them (whole numbers without sign as unsigned, negative ones as signed,
// both as floating when they do not fit 64 bits; every other number floating), at most kMaxJsonDepth
// levels. Anything else throws TextReader::Unsure, and the caller reads the whole text through the
// tree instead (which sanitizes what can be sanitized and reports the error). A codec that needs a
// value as a tree takes it with ReadDom(): scalars are made directly, objects and lists by ReadDom
// over their text.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/Dom.h"

namespace platform::json {

class TextReader {
public:
    // Thrown where the text must be read through a document tree (see above). Not a std::exception,
    // so that no codec's error handling takes it for a failure of its own.
    struct Unsure {};

    enum class Kind { Object, Array, String, Number, Boolean, Null };

    explicit TextReader(std::string_view text);

    // The kind of the next value (spaces skipped).
    Kind Peek() {
        SkipSpaces();
        if (pos_ < text_.size()) {
            switch (text_[pos_]) {
                case '{': return Kind::Object;
                case '[': return Kind::Array;
                case '"': return Kind::String;
                case 't':
                case 'f': return Kind::Boolean;
                case 'n': return Kind::Null;
                case '-':
                case '0':
                case '1':
                case '2':
                case '3':
                case '4':
                case '5':
                case '6':
                case '7':
                case '8':
                case '9': return Kind::Number;
                default: break;
            }
        }
        Refuse();
    }

    // Objects: BeginObject takes the '{'; NextKey gives each member's key (its ':' taken; the view
    // stays valid until the next call that reads text, and may point into `scratch`), then nothing
    // once the '}' is taken. The member's value must be read or skipped before the next key.
    void BeginObject();
    std::optional<std::string_view> NextKey(std::string& scratch);
    // Lists: BeginArray takes the '['; NextItem is true before each item and false once the ']' is
    // taken.
    void BeginArray();
    bool NextItem();

    void ReadString(std::string& out);
    // The next string, as a view into the text or into `scratch` (valid until the next read).
    std::string_view ReadStringView(std::string& scratch);
    bool ReadBoolean();
    void ReadNull();
    // The next number, typed as ReadDom types it (see above).
    struct Number {
        enum class Type { Unsigned, Signed, Floating } type;
        uint64_t whole;       // Unsigned
        int64_t signedWhole;  // Signed
        double floating;      // Floating
        // The value as a double, as the document's get<double>() gives it.
        double AsDouble() const {
            switch (type) {
                case Type::Unsigned: return static_cast<double>(whole);
                case Type::Signed: return static_cast<double>(signedWhole);
                case Type::Floating: break;
            }
            return floating;
        }
    };
    Number ReadNumber();
    // The next value as a document.
    Dom ReadDom();
    // Skips the next value, checking it as it goes.
    void SkipValue();
    // Checks that only spaces follow the document.
    void Finish();

    // A place in the text to come back to (before a value, or inside an object or list whose
    // opening was taken after the mark).
    struct Mark {
        size_t pos;
        size_t depth;
        bool first;
    };
    Mark Save() const { return {pos_, depth_, first_}; }
    void Restore(const Mark& mark) {
        pos_ = mark.pos;
        depth_ = mark.depth;
        first_ = mark.first;
    }

private:
    [[noreturn]] static void Refuse() { throw Unsure{}; }
    void SkipSpaces() {
        // Compact text has none: one test for the common case.
        if (pos_ < text_.size() && static_cast<unsigned char>(text_[pos_]) > ' ') return;
        SkipSpaceRun();
    }
    void SkipSpaceRun();
    void Expect(char c);
    void Open();
    // Reads a string literal at pos_; `out` receives it unless the literal has no escape and no
    // byte above 0x7F, in which case the returned view points into the text and `out` is untouched.
    std::string_view StringAt(std::string* out);
    void DecodeEscape(std::string* out);
    Number NumberAt();
    // Takes a number's text; true when it has a fraction or an exponent.
    bool SkipNumber();

    std::string_view text_;
    size_t pos_ = 0;
    // Objects and lists open around pos_.
    size_t depth_ = 0;
    // Whether the next member or item of the innermost one is its first (only its opening was
    // taken). Once a member of an object is taken it is never the first again, so one flag serves
    // every level.
    bool first_ = false;
};

}  // namespace platform::json
