#pragma once
// The saved form of a BigNumber: {"stringValue":"<decimal>"}, the text refreshed from the value
// right before writing ("0" when empty). Reading keeps the text as stored; it is parsed on the
// first read of the value (a missing or empty text reads as 0, an unparsable one logs "Cannot
// parse big int <text>" then and reads as 0).
//
// Include this header in every translation unit that registers a record with a BigNumber field.
#include "assets/values/BigNumber.h"
#include "platform/base/Format.h"
#include "platform/json/FieldCodec.h"

template <>
struct platform::json::ValueCodec<vantor::core::BigNumber> {
    static void Write(const vantor::core::BigNumber& value, Dom& out, WriteContext&) {
        vantor::core::BigNumber copy = value;
        copy.OnBeforeSerialize();
        out = Dom::object();
        out["stringValue"] = copy.stringValue;
    }
    static bool Read(vantor::core::BigNumber& value, const Dom& in, ReadContext& ctx) {
        if (!in.is_object())
            return ctx.Error(platform::Format("Error converting value {0} to type 'BigNumber'", DescribeValue(in)));
        auto it = in.find("stringValue");
        if (it == in.end() || it->is_null()) {
            value.SetStringValue(std::string());
            return true;
        }
        if (!it->is_string())
            return ctx.Error(platform::Format("Error converting value {0} to type 'string'", DescribeValue(*it)));
        value.SetStringValue(it->get<std::string>());
        return true;
    }
    // The same straight from the text: the object's "stringValue" is taken without a document.
    static bool ReadText(vantor::core::BigNumber& value, TextReader& in, ReadContext& ctx) {
        if (in.Peek() != TextReader::Kind::Object) return Read(value, in.ReadDom(), ctx);
        in.BeginObject();
        std::string scratch;
        std::string text;
        std::optional<Dom> other;  // a "stringValue" that is neither text nor null
        bool seen = false;
        while (std::optional<std::string_view> key = in.NextKey(scratch)) {
            if (*key != "stringValue") {
                in.SkipValue();
                continue;
            }
            if (seen) throw TextReader::Unsure{};  // named twice: the document says which counts
            seen = true;
            switch (in.Peek()) {
                case TextReader::Kind::String: in.ReadString(text); break;
                case TextReader::Kind::Null: in.ReadNull(); break;
                default: other = in.ReadDom(); break;
            }
        }
        if (other)
            return ctx.Error(platform::Format("Error converting value {0} to type 'string'", DescribeValue(*other)));
        value.SetStringValue(std::move(text));
        return true;
    }
};
