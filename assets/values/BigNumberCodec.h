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
};
