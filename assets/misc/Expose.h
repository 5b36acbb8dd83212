#pragma once
// A dynamic wrapper of a value, or of a type alone, that reaches members by name at run time,
// compares, adds and subtracts.
//
// It rests on our type registry, which knows registered types with their fields, class marks and
// factories. What that allows and what it does not:
// - Values: nothing, bool, 32- and 64-bit integers, single and double floats, decimals (exact
//   rationals), texts and registered objects (reflect::AnyObject).
// - Members: the fields of a registered type whose values are of the kinds above (a field of
//   another kind reads and writes as missing). The registry knows no properties, indexers or
//   methods, so Call finds no method and Get/Set fall back to missing-member errors for them.
// - New constructs through the type's factory without arguments; constructors taking arguments
//   are not known.
// - Generic definitions do not exist in the registry: GetType of several types always fails with
//   "Missing generic type definition".
// - Operators are never overloaded by a registered type, so comparisons and arithmetic go straight
//   to their decimal (and text) forms.
// - No indexers and no enumeration: the registry does not describe collections.
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <gmpxx.h>

#include "platform/base/Errors.h"
#include "platform/reflect/AnyObject.h"
#include "platform/reflect/TypeRegistry.h"

namespace vantor::utils {

class Expose {
public:
    using Decimal = mpq_class;
    using Value = std::variant<std::monostate, bool, int32_t, int64_t, float, double, Decimal, std::string,
                               platform::reflect::AnyObject>;

    enum class Operation {
        op_Equality = 0,
        op_Inequality = 1,
        op_GreaterThan = 2,
        op_LessThan = 3,
        op_GreaterThanOrEqual = 4,
        op_LessThanOrEqual = 5,
        op_BitwiseAnd = 6,
        op_BitwiseOr = 7,
        op_Addition = 8,
        op_Subtraction = 9,
        op_Division = 10,
        op_Modulus = 11,
        op_Multiply = 12,
        op_LeftShift = 13,
        op_RightShift = 14,
        op_ExclusiveOr = 15,
        op_UnaryNegation = 16,
        op_UnaryPlus = 17,
        op_LogicalNot = 18,
        op_OnesComplement = 19,
        op_False = 20,
        op_True = 21,
        op_Increment = 22,
        op_Decrement = 23,
    };
    enum class MemberFlags { k_InstanceMemberFlags = 0, k_StaticMemberFlags = 1 };

    Expose() = default;

    // ---- creation ----
    static Expose FromObject(Value value);
    static Expose FromObject(const char* text) { return FromObject(Value(std::string(text ? text : ""))); }
    // A type wrapper; nothing (an empty wrapper of no type) for no type.
    static Expose FromType(const platform::reflect::TypeInfo* type);
    // A new object of the wrapped registered type through its factory (no arguments only).
    Expose New(const std::vector<Value>& args = {}) const;

    // The wrapped registered object as T: nothing for no value; InvalidCastException when it is
    // not a T (also for plain values).
    template <typename T>
    std::shared_ptr<T> As() const {
        if (std::holds_alternative<std::monostate>(value)) return nullptr;
        if (const auto* object = std::get_if<platform::reflect::AnyObject>(&value))
            if (auto typed = object->As<T>()) return typed;
        throw platform::InvalidCastException("Specified cast is not valid.");
    }

    // ---- members ----
    Expose Get(std::string_view memberName) const;
    void Set(std::string_view memberName, const Value& value);
    Expose operator[](std::string_view memberName) const { return Get(memberName); }

    // ---- calls: the registry has no methods, so every call fails as missing ----
    Expose Call(std::string_view methodName, const std::vector<Value>& args = {}) const;

    // ---- types ----
    // By full name or simple name over the registry; an ambiguous simple name fails with
    // "Type '{0}' is ambigous. Use full name or assembly qualified name."; unknown gives nothing.
    static const platform::reflect::TypeInfo* GetType(
        std::string_view name,
        const platform::reflect::TypeRegistry& registry = platform::reflect::TypeRegistry::Default());
    static const platform::reflect::TypeInfo* GetType(const std::vector<const platform::reflect::TypeInfo*>& genericTypes);

    // ---- numbers ----
    static bool IsNumber(const Value& value);
    // The value's decimal; else InvalidCastException "{0} ({1}) can not cast to {2}.".
    static Decimal ToDecimal(const Value& value);
    static int32_t ToInt(const Value& value);

    // ---- comparison and arithmetic ----
    bool Equals(const Value& other) const;
    bool Equals(const Expose& other) const;
    static int Compare(const Value& left, const Value& right);
    static bool GreaterThan(const Expose& left, const Value& right);
    static bool LessThan(const Expose& left, const Value& right);
    static Expose Addition(const Expose& left, const Value& right);
    static Expose Subtraction(const Expose& left, const Value& right);
    static Expose DoOperation(const Expose& left, const Value& right, Operation op);

    friend bool operator==(const Expose& a, const Expose& b) { return a.Equals(b); }
    friend bool operator==(const Expose& a, const Value& b) { return a.Equals(b); }
    friend bool operator>(const Expose& a, const Expose& b) { return GreaterThan(a, b.value); }
    friend bool operator<(const Expose& a, const Expose& b) { return LessThan(a, b.value); }
    friend bool operator>=(const Expose& a, const Expose& b) { return !LessThan(a, b.value); }
    friend bool operator<=(const Expose& a, const Expose& b) { return !GreaterThan(a, b.value); }
    friend bool operator>(const Expose& a, const Value& b) { return GreaterThan(a, b); }
    friend bool operator<(const Expose& a, const Value& b) { return LessThan(a, b); }
    friend bool operator>=(const Expose& a, const Value& b) { return !LessThan(a, b); }
    friend bool operator<=(const Expose& a, const Value& b) { return !GreaterThan(a, b); }
    friend bool operator>(const Value& o, const Expose& w) { return LessThan(w, o); }
    friend bool operator<(const Value& o, const Expose& w) { return GreaterThan(w, o); }
    friend bool operator>=(const Value& o, const Expose& w) { return !GreaterThan(w, o); }
    friend bool operator<=(const Value& o, const Expose& w) { return !LessThan(w, o); }
    friend Expose operator+(const Expose& a, const Expose& b) { return Addition(a, b.value); }
    friend Expose operator+(const Expose& a, const Value& b) { return Addition(a, b); }
    friend Expose operator+(const Value& a, const Expose& b) { return Addition(FromObject(a), b.value); }
    friend Expose operator-(const Expose& a, const Expose& b) { return Subtraction(a, b.value); }
    friend Expose operator-(const Expose& a, const Value& b) { return Subtraction(a, b); }
    friend Expose operator-(const Value& a, const Expose& b) { return Subtraction(FromObject(a), b.value); }

    // The value's text; else the type's name; else "null".
    std::string ToString() const;
    // The name of the value's type as messages show it ("Int32", "String", "Object" for nothing).
    static std::string TypeNameOf(const Value& value);
    static std::string TextOf(const Value& value);

    // The wrapped type (a registered type; nothing for plain values and type wrappers of no type).
    const platform::reflect::TypeInfo* Type = nullptr;
    Value value;
    MemberFlags Flag = MemberFlags::k_InstanceMemberFlags;
    bool isTypeWrapper = false;

private:
    [[noreturn]] void ThrowMissing(std::string_view member) const;
};

}  // namespace vantor::utils
