#pragma once
// How values of each C++ type are written to and read from JSON.
//
// Built in: bool; integers (int8 to int64, unsigned); float (written from its own shortest text) and
// double; std::string; std::optional<V> (nothing = null, left out as a member); enums (written as
// their integer; read from any integer that fits the underlying type, defined or not, and from a
// name when platform::EnumNames<E> has a table); Dom (raw JSON); std::vector<V> and
// std::map<std::string, V> (replaced as a whole when read; a list entry or map value that cannot be
// read is skipped); records held by value (registered types: a nested object); std::shared_ptr<V>
// of a registered type (null = left out; "$type" inside when the object's type differs from V);
// reflect::AnyObject (declared as "any object": always carries "$type").
//
// Custom kinds: specialise ValueCodec for the type, visible wherever its fields are registered:
//
//     template <> struct platform::json::ValueCodec<BigNumber> {
//         static void Write(const BigNumber& value, Dom& out, WriteContext& ctx);
//         static bool Read(BigNumber& value, const Dom& in, ReadContext& ctx);
//     };
//
// Write leaves `out` null for "nothing to write"; Read returns false after ctx.Error(...) when the
// value is skipped (leaving it unchanged), true when it was read. For one field only, pass a
// FunctionCodec to the record builder instead.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/Format.h"
#include "platform/json/Dom.h"
#include "platform/json/DomReader.h"
#include "platform/json/JsonText.h"
#include "platform/json/ObjectIO.h"
#include "platform/json/ReadContext.h"
#include "platform/json/TextReader.h"
#include "platform/json/WriteContext.h"
#include "platform/reflect/TypeRegistry.h"

namespace platform::json {

// The type-erased codec stored in a field table.
class FieldCodec {
public:
    virtual ~FieldCodec() = default;
    virtual void Write(const void* value, Dom& out, WriteContext& ctx) const = 0;
    virtual bool Read(void* value, const Dom& in, ReadContext& ctx) const = 0;
    // Appends the compact JSON text of the value to `out`; false (nothing appended) for "nothing to
    // write". The same text as Write followed by JsonText::Dump; the default does exactly that.
    virtual bool WriteText(const void* value, std::string& out, WriteContext& ctx) const {
        Dom dom;
        Write(value, dom, ctx);
        if (dom.is_null()) return false;
        JsonText::DumpTo(out, dom);
        return true;
    }
    // Reads the next value of `in` (TextReader.h): the same result and reports as Read of that
    // value's document. The default takes the value as a document and calls Read.
    virtual bool ReadText(void* value, TextReader& in, ReadContext& ctx) const {
        const Dom dom = in.ReadDom();
        return Read(value, dom, ctx);
    }
};

// Customisation point (see above). The primary template is empty: no custom codec.
template <typename V>
struct ValueCodec {};

template <typename V>
concept HasValueCodec = requires(const V& cv, V& v, Dom& d, const Dom& cd, WriteContext& w, ReadContext& r) {
    ValueCodec<V>::Write(cv, d, w);
    { ValueCodec<V>::Read(v, cd, r) } -> std::convertible_to<bool>;
};

// A custom codec may also write text directly (faster for large saves):
//     static bool WriteText(const V& value, std::string& out, WriteContext& ctx);
// returning false, with nothing appended, for "nothing to write". It must give the same text as Write.
template <typename V>
concept HasValueCodecText = HasValueCodec<V> && requires(const V& cv, std::string& s, WriteContext& w) {
    { ValueCodec<V>::WriteText(cv, s, w) } -> std::convertible_to<bool>;
};

// And read straight from the text (TextReader.h), with the same result and reports as Read of the
// value's document:
//     static bool ReadText(V& value, TextReader& in, ReadContext& ctx);
template <typename V>
concept HasValueCodecReadText = HasValueCodec<V> && requires(V& v, TextReader& in, ReadContext& r) {
    { ValueCodec<V>::ReadText(v, in, r) } -> std::convertible_to<bool>;
};

namespace detail {

template <typename>
inline constexpr bool kAlwaysFalse = false;

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <typename T>
struct IsStringMap : std::false_type {};
template <typename T, typename C, typename A>
struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};
template <typename T>
struct IsSharedPtr : std::false_type {};
template <typename T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

template <typename I>
concept PlainInteger = std::integral<I> && !std::same_as<I, bool> && !std::same_as<I, char> &&
                       !std::same_as<I, wchar_t> && !std::same_as<I, char8_t> && !std::same_as<I, char16_t> &&
                       !std::same_as<I, char32_t>;

template <typename I>
std::string IntegerKind() {
    return std::string(std::is_signed_v<I> ? "int" : "uint") + std::to_string(sizeof(I) * 8);
}

// An integer beyond the range of I: the nearest bound when the read clamps numbers (reported), else
// an error and the value unchanged.
template <PlainInteger I>
bool OutOfRange(I& value, bool above, const Dom& in, ReadContext& ctx, bool mayClamp) {
    if (mayClamp && ctx.Options().clampNumbers) {
        value = above ? std::numeric_limits<I>::max() : std::numeric_limits<I>::min();
        ctx.Clamped(DescribeValue(in), std::to_string(value));
        return true;
    }
    return ctx.Error(Format("Value {0} is out of range for type '{1}'", DescribeValue(in), IntegerKind<I>()));
}

template <PlainInteger I>
bool ReadInteger(I& value, const Dom& in, ReadContext& ctx, bool mayClamp = true) {
    if (in.is_number_unsigned()) {
        uint64_t u = in.get<uint64_t>();
        if (std::in_range<I>(u)) {
            value = static_cast<I>(u);
            return true;
        }
        return OutOfRange(value, true, in, ctx, mayClamp);
    } else if (in.is_number_integer()) {
        int64_t s = in.get<int64_t>();
        if (std::in_range<I>(s)) {
            value = static_cast<I>(s);
            return true;
        }
        return OutOfRange(value, s > 0, in, ctx, mayClamp);
    } else if (in.is_number_float()) {
        double d = in.get<double>();
        constexpr int bits = std::numeric_limits<I>::digits + (std::is_signed_v<I> ? 1 : 0);
        double lo = std::is_signed_v<I> ? -std::ldexp(1.0, bits - 1) : 0.0;
        double hi = std::is_signed_v<I> ? std::ldexp(1.0, bits - 1) : std::ldexp(1.0, bits);
        if (std::isfinite(d) && std::trunc(d) == d) {
            if (d >= lo && d < hi) {
                value = static_cast<I>(d);
                return true;
            }
            // A whole number beyond the range (1e20 for an int32).
            return OutOfRange(value, d > 0, in, ctx, mayClamp);
        }
    } else {
        return ctx.Error(Format("Error converting value {0} to type '{1}'", DescribeValue(in), IntegerKind<I>()));
    }
    return ctx.Error(Format("Value {0} is out of range for type '{1}'", DescribeValue(in), IntegerKind<I>()));
}

template <std::floating_point F>
bool ReadFloating(F& value, const Dom& in, ReadContext& ctx) {
    const char* kind = std::is_same_v<F, float> ? "float" : "double";
    if (in.is_number()) {
        double d = in.get<double>();
        F f = static_cast<F>(d);
        if (std::isinf(f) && std::isfinite(d)) {
            if (!ctx.Options().clampNumbers)
                return ctx.Error(Format("Value {0} is out of range for type '{1}'", DescribeValue(in), kind));
            value = d > 0 ? std::numeric_limits<F>::max() : std::numeric_limits<F>::lowest();
            ctx.Clamped(DescribeValue(in), JsonText::FloatingText(value));
            return true;
        }
        value = f;
        return true;
    }
    if (in.is_string()) {
        const std::string& s = in.get_ref<const std::string&>();
        if (s == "NaN") {
            value = std::numeric_limits<F>::quiet_NaN();
            return true;
        }
        if (s == "Infinity") {
            value = std::numeric_limits<F>::infinity();
            return true;
        }
        if (s == "-Infinity") {
            value = -std::numeric_limits<F>::infinity();
            return true;
        }
    }
    return ctx.Error(Format("Error converting value {0} to type '{1}'", DescribeValue(in), kind));
}

inline bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

template <typename E>
std::string EnumKind() {
    if constexpr (reflect::Named<E>)
        return std::string(reflect::TypeName<E>::value);
    else
        return "enum";
}

template <typename E>
bool ReadEnum(E& value, const Dom& in, ReadContext& ctx) {
    using U = std::underlying_type_t<E>;
    if (in.is_number()) {
        U raw{};
        if (!ReadInteger(raw, in, ctx, false)) return false;
        value = static_cast<E>(raw);
        return true;
    }
    if constexpr (HasEnumNames<E>) {
        if (in.is_string()) {
            const std::string& s = in.get_ref<const std::string&>();
            for (auto& [v, n] : EnumNames<E>::names)
                if (EqualsIgnoreCase(n, s)) {
                    value = v;
                    return true;
                }
            return ctx.Error(Format("Requested value {0} was not found in {1}", DescribeValue(in), EnumKind<E>()));
        }
    }
    return ctx.Error(Format("Error converting value {0} to type '{1}'", DescribeValue(in), EnumKind<E>()));
}

}  // namespace detail

// Writes `value` into `out` (null for nothing).
template <typename V>
void WriteValue(const V& value, Dom& out, WriteContext& ctx) {
    if constexpr (HasValueCodec<V>) {
        ValueCodec<V>::Write(value, out, ctx);
    } else if constexpr (std::is_same_v<V, bool>) {
        out = value;
    } else if constexpr (detail::PlainInteger<V>) {
        out = value;
    } else if constexpr (std::is_same_v<V, float>) {
        out = JsonText::FloatToDom(value);
    } else if constexpr (std::is_same_v<V, double>) {
        out = JsonText::DoubleToDom(value);
    } else if constexpr (std::is_same_v<V, std::string>) {
        out = value;
    } else if constexpr (std::is_same_v<V, Dom>) {
        out = value;
    } else if constexpr (std::is_enum_v<V>) {
        out = static_cast<std::underlying_type_t<V>>(value);
    } else if constexpr (detail::IsOptional<V>::value) {
        if (value)
            WriteValue(*value, out, ctx);
        else
            out = nullptr;
    } else if constexpr (detail::IsVector<V>::value) {
        out = Dom::array();
        auto& items = out.get_ref<Dom::array_t&>();
        items.reserve(value.size());
        for (const auto& item : value) {
            Dom element;
            WriteValue(static_cast<const typename V::value_type&>(item), element, ctx);
            items.push_back(std::move(element));
        }
    } else if constexpr (detail::IsStringMap<V>::value) {
        // The map's keys are unique: appended without a search, into a list reserved at its size.
        out = Dom::object();
        out.get_ref<Dom::object_t&>().reserve(value.size());
        for (const auto& [key, item] : value) {
            Dom element;
            WriteValue(item, element, ctx);
            AppendNewMember(out, key, std::move(element));
        }
    } else if constexpr (detail::IsSharedPtr<V>::value) {
        using T = typename V::element_type;
        if (!value) {
            out = nullptr;
            return;
        }
        reflect::AnyObject object = reflect::AnyObject::From(value, ctx.Registry());
        if (!object) {
            if constexpr (reflect::Named<T>)
                ctx.Error(Format("An object held as {0} has an unregistered type", reflect::TypeName<T>::value));
            else
                ctx.Error("An object of an unregistered type is left out");
            out = nullptr;
            return;
        }
        WriteObject(object.Get(), *object.Type(), ctx.Registry().template Find<std::remove_cv_t<T>>(), out, ctx);
    } else if constexpr (std::is_same_v<V, reflect::AnyObject>) {
        if (!value) {
            out = nullptr;
            return;
        }
        WriteObject(value.Get(), *value.Type(), nullptr, out, ctx);
    } else if constexpr (std::is_class_v<V> && reflect::Named<V>) {
        const reflect::TypeInfo* type = ctx.Registry().template Find<V>();
        if (!type) {
            ctx.Error(Format("Type {0} is not registered", reflect::TypeName<V>::value));
            out = nullptr;
            return;
        }
        WriteObject(&value, *type, type, out, ctx);
    } else {
        static_assert(detail::kAlwaysFalse<V>, "no JSON codec for this type: specialise platform::json::ValueCodec");
    }
}

// Appends the compact text of `value` to `out`; false (nothing appended) for "nothing to write".
// Gives the same text as WriteValue followed by JsonText::Dump.
template <typename V>
bool WriteValueText(const V& value, std::string& out, WriteContext& ctx) {
    if constexpr (HasValueCodecText<V>) {
        return ValueCodec<V>::WriteText(value, out, ctx);
    } else if constexpr (HasValueCodec<V>) {
        Dom dom;
        ValueCodec<V>::Write(value, dom, ctx);
        if (dom.is_null()) return false;
        JsonText::DumpTo(out, dom);
        return true;
    } else if constexpr (std::is_same_v<V, bool>) {
        out.append(value ? "true" : "false");
        return true;
    } else if constexpr (detail::PlainInteger<V>) {
        char buf[24];
        auto r = std::to_chars(buf, buf + sizeof buf, value);
        out.append(buf, r.ptr);
        return true;
    } else if constexpr (std::is_enum_v<V>) {
        return WriteValueText(static_cast<std::underlying_type_t<V>>(value), out, ctx);
    } else if constexpr (std::is_floating_point_v<V>) {
        if (std::isfinite(value))
            out.append(JsonText::FloatingText(value));
        else
            JsonText::AppendString(out, JsonText::FloatingText(value));
        return true;
    } else if constexpr (std::is_same_v<V, std::string>) {
        JsonText::AppendString(out, value);
        return true;
    } else if constexpr (std::is_same_v<V, Dom>) {
        JsonText::DumpTo(out, value);
        return true;
    } else if constexpr (detail::IsOptional<V>::value) {
        return value ? WriteValueText(*value, out, ctx) : false;
    } else if constexpr (detail::IsVector<V>::value) {
        out.push_back('[');
        bool first = true;
        for (const auto& item : value) {
            if (!first) out.push_back(',');
            first = false;
            if (!WriteValueText(static_cast<const typename V::value_type&>(item), out, ctx)) out.append("null");
        }
        out.push_back(']');
        return true;
    } else if constexpr (detail::IsStringMap<V>::value) {
        out.push_back('{');
        bool first = true;
        for (const auto& [key, item] : value) {
            if (!first) out.push_back(',');
            first = false;
            JsonText::AppendString(out, key);
            out.push_back(':');
            if (!WriteValueText(item, out, ctx)) out.append("null");
        }
        out.push_back('}');
        return true;
    } else if constexpr (detail::IsSharedPtr<V>::value) {
        using T = typename V::element_type;
        if (!value) return false;
        reflect::AnyObject object = reflect::AnyObject::From(value, ctx.Registry());
        if (!object) {
            if constexpr (reflect::Named<T>)
                ctx.Error(Format("An object held as {0} has an unregistered type", reflect::TypeName<T>::value));
            else
                ctx.Error("An object of an unregistered type is left out");
            return false;
        }
        return WriteObjectText(object.Get(), *object.Type(), ctx.Registry().template Find<std::remove_cv_t<T>>(), out,
                               ctx);
    } else if constexpr (std::is_same_v<V, reflect::AnyObject>) {
        if (!value) return false;
        return WriteObjectText(value.Get(), *value.Type(), nullptr, out, ctx);
    } else if constexpr (std::is_class_v<V> && reflect::Named<V>) {
        const reflect::TypeInfo* type = ctx.Registry().template Find<V>();
        if (!type) {
            ctx.Error(Format("Type {0} is not registered", reflect::TypeName<V>::value));
            return false;
        }
        return WriteObjectText(&value, *type, type, out, ctx);
    } else {
        static_assert(detail::kAlwaysFalse<V>, "no JSON codec for this type: specialise platform::json::ValueCodec");
    }
}

// Reads `value` from `in`; false (reported, value unchanged) when skipped.
template <typename V>
bool ReadValue(V& value, const Dom& in, ReadContext& ctx) {
    if constexpr (HasValueCodec<V>) {
        return ValueCodec<V>::Read(value, in, ctx);
    } else if constexpr (std::is_same_v<V, bool>) {
        if (!in.is_boolean())
            return ctx.Error(Format("Error converting value {0} to type 'bool'", DescribeValue(in)));
        value = in.get<bool>();
        return true;
    } else if constexpr (detail::PlainInteger<V>) {
        return detail::ReadInteger(value, in, ctx);
    } else if constexpr (std::is_floating_point_v<V>) {
        return detail::ReadFloating(value, in, ctx);
    } else if constexpr (std::is_same_v<V, std::string>) {
        if (!in.is_string())
            return ctx.Error(Format("Error converting value {0} to type 'string'", DescribeValue(in)));
        value = in.get<std::string>();
        return true;
    } else if constexpr (std::is_same_v<V, Dom>) {
        value = in;
        return true;
    } else if constexpr (std::is_enum_v<V>) {
        return detail::ReadEnum(value, in, ctx);
    } else if constexpr (detail::IsOptional<V>::value) {
        if (in.is_null()) {
            value.reset();
            return true;
        }
        if (value) return ReadValue(*value, in, ctx);
        typename V::value_type item{};
        if (!ReadValue(item, in, ctx)) return false;
        value = std::move(item);
        return true;
    } else if constexpr (detail::IsVector<V>::value) {
        if (in.is_null()) {
            value.clear();
            return true;
        }
        if (!in.is_array())
            return ctx.Error(Format("Error converting value {0} to an array", DescribeValue(in)));
        V items;
        items.reserve(in.size());
        size_t index = 0;
        for (const Dom& element : in) {
            ReadContext::Scope scope(ctx, index++);
            typename V::value_type item{};
            if (ReadValue(item, element, ctx)) items.push_back(std::move(item));
        }
        value = std::move(items);
        return true;
    } else if constexpr (detail::IsStringMap<V>::value) {
        if (in.is_null()) {
            value.clear();
            return true;
        }
        if (!in.is_object())
            return ctx.Error(Format("Error converting value {0} to an object", DescribeValue(in)));
        V items;
        for (auto it = in.begin(); it != in.end(); ++it) {
            ReadContext::Scope scope(ctx, it.key());
            typename V::mapped_type item{};
            if (ReadValue(item, it.value(), ctx)) items.insert_or_assign(it.key(), std::move(item));
        }
        value = std::move(items);
        return true;
    } else if constexpr (detail::IsSharedPtr<V>::value) {
        using T = std::remove_cv_t<typename V::element_type>;
        if (in.is_null()) {
            value.reset();
            return true;
        }
        const reflect::TypeInfo* declared = ctx.Registry().template Find<T>();
        if (!declared) {
            if constexpr (reflect::Named<T>)
                return ctx.Error(Format("Type {0} is not registered", reflect::TypeName<T>::value));
            else
                return ctx.Error("The declared type of this member is not registered");
        }
        reflect::AnyObject existing = reflect::AnyObject::From(value, ctx.Registry());
        reflect::AnyObject object = ReadObject(in, declared, existing, ctx);
        if (!object) return false;
        std::shared_ptr<T> typed = object.template As<T>();
        if (!typed) return ctx.Error(Format("Type {0} is not compatible with {1}", object.Type()->FullName(), declared->FullName()));
        value = std::move(typed);
        return true;
    } else if constexpr (std::is_same_v<V, reflect::AnyObject>) {
        if (in.is_null()) {
            value.Reset();
            return true;
        }
        reflect::AnyObject object = ReadObject(in, nullptr, value, ctx);
        if (!object) return false;
        value = std::move(object);
        return true;
    } else if constexpr (std::is_class_v<V> && reflect::Named<V>) {
        const reflect::TypeInfo* type = ctx.Registry().template Find<V>();
        if (!type) return ctx.Error(Format("Type {0} is not registered", reflect::TypeName<V>::value));
        return ReadFields(&value, *type, in, ctx);
    } else {
        static_assert(detail::kAlwaysFalse<V>, "no JSON codec for this type: specialise platform::json::ValueCodec");
    }
}

namespace detail {

// Stores a number read from text when it fits V as ReadValue would store it without a report;
// false (value unchanged) when ReadValue must decide (a range error, clamping, a fraction).
template <typename V>
bool TakeNumber(V& value, const TextReader::Number& number) {
    using Type = TextReader::Number::Type;
    if constexpr (std::is_enum_v<V>) {
        std::underlying_type_t<V> raw{};
        if (!TakeNumber(raw, number)) return false;
        value = static_cast<V>(raw);
        return true;
    } else if constexpr (std::is_floating_point_v<V>) {
        const double d = number.AsDouble();
        const V f = static_cast<V>(d);
        if (std::isinf(f) && std::isfinite(d)) return false;
        value = f;
        return true;
    } else {
        if (number.type == Type::Unsigned && std::in_range<V>(number.whole)) {
            value = static_cast<V>(number.whole);
            return true;
        }
        if (number.type == Type::Signed && std::in_range<V>(number.signedWhole)) {
            value = static_cast<V>(number.signedWhole);
            return true;
        }
        return false;
    }
}

// A member named twice in one object: only a document tree can say which value counts.
[[noreturn]] inline void RepeatedMember() { throw TextReader::Unsure{}; }
}  // namespace detail

// Reads `value` from the next value of `in`: the same result and reports as ReadValue of that
// value's document (a value of an unexpected kind is taken as a document and given to ReadValue,
// which reports it).
template <typename V>
bool ReadValueText(V& value, TextReader& in, ReadContext& ctx) {
    using Kind = TextReader::Kind;
    if constexpr (HasValueCodecReadText<V>) {
        return ValueCodec<V>::ReadText(value, in, ctx);
    } else if constexpr (HasValueCodec<V>) {
        const Dom dom = in.ReadDom();
        return ValueCodec<V>::Read(value, dom, ctx);
    } else if constexpr (std::is_same_v<V, bool>) {
        if (in.Peek() != Kind::Boolean) return ReadValue(value, in.ReadDom(), ctx);
        value = in.ReadBoolean();
        return true;
    } else if constexpr (detail::PlainInteger<V> || std::is_floating_point_v<V> || std::is_enum_v<V>) {
        // A number that fits is taken at once; anything else (another kind, a number out of range or
        // one that is not whole for an integer) through its document, which reports or clamps it.
        if (in.Peek() == Kind::Number) {
            const TextReader::Mark start = in.Save();
            if (detail::TakeNumber(value, in.ReadNumber())) return true;
            in.Restore(start);
        }
        return ReadValue(value, in.ReadDom(), ctx);
    } else if constexpr (std::is_same_v<V, std::string>) {
        if (in.Peek() != Kind::String) return ReadValue(value, in.ReadDom(), ctx);
        in.ReadString(value);
        return true;
    } else if constexpr (std::is_same_v<V, Dom>) {
        value = in.ReadDom();
        return true;
    } else if constexpr (detail::IsOptional<V>::value) {
        if (in.Peek() == Kind::Null) {
            in.ReadNull();
            value.reset();
            return true;
        }
        if (value) return ReadValueText(*value, in, ctx);
        typename V::value_type item{};
        if (!ReadValueText(item, in, ctx)) return false;
        value = std::move(item);
        return true;
    } else if constexpr (detail::IsVector<V>::value) {
        const Kind kind = in.Peek();
        if (kind == Kind::Null) {
            in.ReadNull();
            value.clear();
            return true;
        }
        if (kind != Kind::Array) return ReadValue(value, in.ReadDom(), ctx);
        V items;
        items.reserve(4);  // short lists are the most common: one allocation, not one per doubling
        in.BeginArray();
        for (size_t index = 0; in.NextItem(); ++index) {
            ReadContext::Scope scope(ctx, index);
            typename V::value_type item{};
            if (ReadValueText(item, in, ctx)) items.push_back(std::move(item));
        }
        value = std::move(items);
        return true;
    } else if constexpr (detail::IsStringMap<V>::value) {
        const Kind kind = in.Peek();
        if (kind == Kind::Null) {
            in.ReadNull();
            value.clear();
            return true;
        }
        if (kind != Kind::Object) return ReadValue(value, in.ReadDom(), ctx);
        V items;
        std::vector<std::string> skipped;  // keys whose value could not be read
        std::string scratch;
        in.BeginObject();
        while (std::optional<std::string_view> read = in.NextKey(scratch)) {
            std::string key(*read);
            if (items.find(key) != items.end() || std::find(skipped.begin(), skipped.end(), key) != skipped.end())
                detail::RepeatedMember();
            ReadContext::Scope scope(ctx, key);
            typename V::mapped_type item{};
            if (ReadValueText(item, in, ctx))
                items.insert_or_assign(std::move(key), std::move(item));
            else
                skipped.push_back(std::move(key));
        }
        value = std::move(items);
        return true;
    } else if constexpr (detail::IsSharedPtr<V>::value) {
        using T = std::remove_cv_t<typename V::element_type>;
        if (in.Peek() == Kind::Null) {
            in.ReadNull();
            value.reset();
            return true;
        }
        const reflect::TypeInfo* declared = ctx.Registry().template Find<T>();
        if (!declared) {
            in.SkipValue();
            if constexpr (reflect::Named<T>)
                return ctx.Error(Format("Type {0} is not registered", reflect::TypeName<T>::value));
            else
                return ctx.Error("The declared type of this member is not registered");
        }
        reflect::AnyObject existing = reflect::AnyObject::From(value, ctx.Registry());
        reflect::AnyObject object = ReadObjectText(in, declared, existing, ctx);
        if (!object) return false;
        std::shared_ptr<T> typed = object.template As<T>();
        if (!typed)
            return ctx.Error(
                Format("Type {0} is not compatible with {1}", object.Type()->FullName(), declared->FullName()));
        value = std::move(typed);
        return true;
    } else if constexpr (std::is_same_v<V, reflect::AnyObject>) {
        if (in.Peek() == Kind::Null) {
            in.ReadNull();
            value.Reset();
            return true;
        }
        reflect::AnyObject object = ReadObjectText(in, nullptr, value, ctx);
        if (!object) return false;
        value = std::move(object);
        return true;
    } else if constexpr (std::is_class_v<V> && reflect::Named<V>) {
        const reflect::TypeInfo* type = ctx.Registry().template Find<V>();
        if (!type) {
            in.SkipValue();
            return ctx.Error(Format("Type {0} is not registered", reflect::TypeName<V>::value));
        }
        return ReadFieldsText(&value, *type, in, ctx);
    } else {
        static_assert(detail::kAlwaysFalse<V>, "no JSON codec for this type: specialise platform::json::ValueCodec");
    }
}

// The codec of one value type, through WriteValue/ReadValue.
template <typename V>
class TypedCodec final : public FieldCodec {
public:
    void Write(const void* value, Dom& out, WriteContext& ctx) const override {
        WriteValue(*static_cast<const V*>(value), out, ctx);
    }
    bool Read(void* value, const Dom& in, ReadContext& ctx) const override {
        return ReadValue(*static_cast<V*>(value), in, ctx);
    }
    bool WriteText(const void* value, std::string& out, WriteContext& ctx) const override {
        return WriteValueText(*static_cast<const V*>(value), out, ctx);
    }
    bool ReadText(void* value, TextReader& in, ReadContext& ctx) const override {
        return ReadValueText(*static_cast<V*>(value), in, ctx);
    }
};

// A codec made of two functions, for one field.
template <typename V>
class FunctionCodec final : public FieldCodec {
public:
    using WriteFn = std::function<void(const V&, Dom&, WriteContext&)>;
    using ReadFn = std::function<bool(V&, const Dom&, ReadContext&)>;
    FunctionCodec(WriteFn write, ReadFn read) : write_(std::move(write)), read_(std::move(read)) {}
    void Write(const void* value, Dom& out, WriteContext& ctx) const override {
        if (write_) write_(*static_cast<const V*>(value), out, ctx);
    }
    bool Read(void* value, const Dom& in, ReadContext& ctx) const override {
        return read_ ? read_(*static_cast<V*>(value), in, ctx) : true;
    }

private:
    WriteFn write_;
    ReadFn read_;
};

// The shared codec object for V.
template <typename V>
std::shared_ptr<const FieldCodec> CodecFor() {
    static const std::shared_ptr<const FieldCodec> codec = std::make_shared<TypedCodec<V>>();
    return codec;
}

template <typename V>
void WriteContext::Write(const V& value, Dom& out) {
    WriteValue(value, out, *this);
}

template <typename V>
bool ReadContext::Read(V& value, const Dom& in) {
    return ReadValue(value, in, *this);
}

}  // namespace platform::json
