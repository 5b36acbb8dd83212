#pragma once
// A dynamic wrapper of a value, or of a type alone, that reaches members by name at run time,
// compares, adds and subtracts.
//
// It rests on our type registry (platform/reflect), which describes registered types with their
// fields, methods (instance and static, with arguments, closed instances of generic methods),
// indexers, constructors with arguments, elements of collections and generic definitions with their
// registered closed types. What the wrapper sees:
// - Values: nothing, bool, 32- and 64-bit integers, single and double floats, decimals (exact
//   rationals), texts and registered objects (reflect::AnyObject). An argument is accepted by a
//   parameter of exactly its own C++ type, or, for a registered object, by a parameter of a type it
//   is assignable to (Is); nothing is accepted by no parameter.
// - Members by name: fields whose values are of the plain kinds above, then an indexer taking the
//   name. The registry has no properties and no fields
//   holding callbacks, so those steps of a lookup find nothing.
// - Operators are static methods named after Operation (op_Addition ...); a type that registers
//   none is compared and added through the decimal (and text) forms.
// - Extension functions: static functions added to the table with AddExtensionMethod, found by Call
//   for every type that Is their extended type.
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <gmpxx.h>

#include "platform/base/Errors.h"
#include "platform/reflect/AnyObject.h"
#include "platform/reflect/MemberInfo.h"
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
    // A type wrapper; nothing (an empty wrapper of no type) for no type. A generic definition given
    // type arguments is closed over them first (its registered closed type).
    static Expose FromType(const platform::reflect::TypeInfo* type,
                           const std::vector<const platform::reflect::TypeInfo*>& genericTypes = {});
    // A new object of the wrapped type: without arguments through its factory, else through the first
    // registered constructor whose parameters accept the arguments. None: missing member
    // "<full name>..ctor(<argument types>)".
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
    // The field of that name, else the indexer with the name as its one index; else missing member.
    Expose Get(std::string_view memberName) const;
    void Set(std::string_view memberName, const Value& value);
    // The indexer whose parameters accept the index values; else missing member "<type>.Indexer".
    Expose Get(const std::vector<Value>& index) const;
    void Set(const std::vector<Value>& index, const Value& value);
    Expose operator[](std::string_view memberName) const { return Get(memberName); }
    Expose operator[](const std::vector<Value>& index) const { return Get(index); }

    // ---- calls ----
    // The first method of that name that accepts the arguments, called on the value (a type wrapper:
    // static methods); else a static method taking the value first; else an extension function;
    // else missing member. A failure inside the called method reaches the caller.
    Expose Call(std::string_view methodName, const std::vector<Value>& args = {}) const;
    // A generic method closed over `genericTypes` (without type arguments: any method of the name);
    // failing candidates are passed over.
    Expose Call(const std::vector<const platform::reflect::TypeInfo*>& genericTypes, std::string_view methodName,
                const std::vector<Value>& args = {}) const;
    template <platform::reflect::Named... G>
    Expose Call(std::string_view methodName, const std::vector<Value>& args = {}) const {
        static_assert(sizeof...(G) >= 1 && sizeof...(G) <= 4, "Call<T1..T4>: one to four type arguments");
        return Call(std::vector<const platform::reflect::TypeInfo*>{&platform::reflect::TypeOf<G>()...}, methodName, args);
    }
    // The elements of a collection value, each wrapped; nothing for any other value.
    std::vector<Expose> GetEnumerator() const;

    // The extension-function table: `method` is a static function whose first parameter is the
    // extended object; Call finds it for every wrapper whose type Is `extended`.
    static void AddExtensionMethod(const platform::reflect::TypeInfo& extended, platform::reflect::MethodInfo method);
    static void ClearExtensionMethods();

    // ---- types ----
    // By full name or simple name over the registry; an ambiguous simple name fails with
    // "Type '{0}' is ambigous. Use full name or assembly qualified name."; unknown gives nothing.
    static const platform::reflect::TypeInfo* GetType(
        std::string_view name,
        const platform::reflect::TypeRegistry& registry = platform::reflect::TypeRegistry::Default());
    // One type: itself (not a generic definition); several: the first, a generic definition,
    // closed over the others. Failures are invalid-argument errors naming "genericTypes".
    static const platform::reflect::TypeInfo* GetType(const std::vector<const platform::reflect::TypeInfo*>& genericTypes);
    // Each name resolved with GetType(name), then the form above.
    static const platform::reflect::TypeInfo* GetType(const std::vector<std::string>& genericTypes);
    // A constructed generic type whose first type argument is an open parameter gives its
    // definition; the registry holds only closed types, so this is the type itself.
    static const platform::reflect::TypeInfo* ToBaseClass(const platform::reflect::TypeInfo* type);
    // True when `expected` accepts `actual` (nullptr stands for the root object type, which accepts
    // everything), or when `actual`, one of its interfaces or a base class up the chain is a
    // closed generic of the definition `expected`.
    static bool Is(const platform::reflect::TypeInfo* actual, const platform::reflect::TypeInfo* expected);
    // Pairs the parameters with the arguments up to the shorter list and asks that each argument
    // is accepted by its parameter; the counts are not compared.
    static bool IsInvokable(const std::vector<platform::reflect::ParameterInfo>& parameters, const std::vector<Value>& args);
    // The registered type of a value (nullptr for nothing or an unregistered kind).
    static const platform::reflect::TypeInfo* RuntimeTypeOf(const Value& value);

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
    // The object the wrapper holds (nullptr for a type wrapper or a plain value).
    const platform::reflect::AnyObject* Object() const;
    // Tries one method; true with `result` when it was called.
    bool TryMethod(const platform::reflect::MethodInfo& method, const std::vector<Value>& args, bool withInstance,
                   Expose& result) const;
    bool TryExtensions(const std::vector<const platform::reflect::TypeInfo*>* genericTypes, std::string_view methodName,
                       const std::vector<Value>& args, Expose& result) const;
    // A static operator method of left's type called with (left's value, right).
    static bool TryOperator(const Expose& left, std::string_view name, const Value& right, Expose& result);
};

}  // namespace vantor::utils
