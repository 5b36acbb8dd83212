/*
 * Wraps a plain value, a reflected object or a bare type in one handle and reaches its members,
 * indexers, methods, operators and constructors by name. Results come back wrapped, so accesses
 * can be chained. Calls test candidates with IsInvokable, turn arguments into std::any with ToAny,
 * run them through the reflection data and wrap the outcome with FromAny and FromObject. Numbers
 * meet as exact rationals built from their text, which lets arithmetic and comparison mix integer,
 * floating-point and Decimal values. Extension methods live in one table shared by the whole
 * process and must be added before the calls that need them.
 */
#include "assets/misc/Expose.h"

#include <charconv>
#include <cmath>
#include <algorithm>
#include <any>
#include <map>
#include <typeindex>

#include "platform/base/Errors.h"
#include "platform/base/Format.h"

namespace vantor::utils {

namespace {

using platform::reflect::AnyObject;
using platform::reflect::FieldInfo;
using platform::reflect::TypeInfo;

// Exact decimal text of a rational: terminating expansions in full, others to 28 places.
std::string DecimalText(const Expose::Decimal& d) {
    // Works on a reduced copy, because the whole-number test below reads the denominator: 4/2 has
    // to become 2/1 to print as "2".
    mpq_class value = d;
    value.canonicalize();
    if (value.get_den() == 1) return value.get_num().get_str();
    // The sign is taken before the absolute value, since the whole part of -1/2 is 0 and would
    // carry no minus into "-0.5".
    std::string sign = sgn(value) < 0 ? "-" : "";
    value = abs(value);
    mpz_class whole = value.get_num() / value.get_den();
    mpq_class rest = value - mpq_class(whole);
    std::string digits;
    // Long division, one decimal digit a turn: 1/8 gives 1, 2, 5 and stops with no remainder. 1/3
    // never runs out and is cut after 28 threes, not rounded.
    for (int i = 0; i < 28 && sgn(rest) != 0; ++i) {
        rest *= 10;
        mpz_class digit = rest.get_num() / rest.get_den();
        digits += digit.get_str();
        rest -= mpq_class(digit);
    }
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    return sign + whole.get_str() + (digits.empty() ? "" : "." + digits);
}

// Parses the invariant text of a number ("-12", "0.1", "1E+20") into an exact rational.
bool ParseDecimal(const std::string& text, Expose::Decimal& out) {
    // Digits collect in one integer while scale counts those after the point, so "-1.25E+3" gives
    // negative, 125, scale 2 and exponent 3. out is written only on success.
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    mpz_class digits = 0;
    int scale = 0;
    bool any = false, point = false;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            digits = digits * 10 + (c - '0');
            if (point) ++scale;
            any = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    // At least one digit is required, so "", "-" and "." fail, while ".5" and "5." pass.
    if (!any) return false;
    long exponent = 0;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        const char* begin = text.data() + i + 1;
        // std::from_chars takes a leading minus but no plus, so the plus is stepped over. With
        // nothing after the E, begin stands on the string's terminator, and from_chars then
        // reports an error.
        if (*begin == '+') ++begin;
        auto [end, ec] = std::from_chars(begin, text.data() + text.size(), exponent);
        if (ec != std::errc() || end != text.data() + text.size()) return false;
        i = text.size();
    }
    if (i != text.size()) return false;
    mpz_class ten = 10;
    // The power of ten that remains: "1.25E+3" has 3 - 2 = 1, so 125 * 10 = 1250; "0.1" has 0 - 1
    // = -1, giving 1/10.
    long power = exponent - scale;
    mpz_class factor;
    mpz_pow_ui(factor.get_mpz_t(), ten.get_mpz_t(), static_cast<unsigned long>(std::labs(power)));
    out = power >= 0 ? mpq_class(digits * factor) : mpq_class(digits, factor);
    // Reducing matters to callers that test for a denominator of 1: "2.0" arrives as 20/10 and
    // becomes 2/1.
    out.canonicalize();
    if (negative) out = -out;
    return true;
}

// Hands the field's current value to take and returns take's answer. The type must match exactly,
// because the address is cast straight to it; a field of a kind not listed gives false without
// calling take.
template <typename F>
bool ReadField(const AnyObject& object, const FieldInfo& field, F&& take) {
    void* address = field.Address(object.Get());
    if (field.valueType == typeid(bool)) return take(Expose::Value(*static_cast<bool*>(address)));
    if (field.valueType == typeid(int32_t)) return take(Expose::Value(*static_cast<int32_t*>(address)));
    if (field.valueType == typeid(int64_t)) return take(Expose::Value(*static_cast<int64_t*>(address)));
    if (field.valueType == typeid(float)) return take(Expose::Value(*static_cast<float*>(address)));
    if (field.valueType == typeid(double)) return take(Expose::Value(*static_cast<double*>(address)));
    if (field.valueType == typeid(std::string)) return take(Expose::Value(*static_cast<std::string*>(address)));
    return false;
}

// Writes a value into a field of the kinds above, converting numbers; false when it does not fit.
bool WriteField(const AnyObject& object, const FieldInfo& field, const Expose::Value& value) {
    // Bools and strings are stored only from their own kind, numbers from any number kind. The
    // tests come before the assignment, so a refused value leaves the field as it was.
    void* address = field.Address(object.Get());
    try {
        if (field.valueType == typeid(bool)) {
            if (!std::holds_alternative<bool>(value)) return false;
            *static_cast<bool*>(address) = std::get<bool>(value);
        } else if (field.valueType == typeid(std::string)) {
            if (!std::holds_alternative<std::string>(value)) return false;
            *static_cast<std::string*>(address) = std::get<std::string>(value);
        } else if (field.valueType == typeid(int32_t) || field.valueType == typeid(int64_t)) {
            if (!Expose::IsNumber(value)) return false;
            Expose::Decimal d = Expose::ToDecimal(value);
            // A whole number fits an integer field whatever its kind: a Decimal 3 is stored as 3,
            // while 2.5 is refused rather than rounded.
            if (d.get_den() != 1) return false;
            if (field.valueType == typeid(int32_t)) {
                if (!d.get_num().fits_sint_p()) return false;
                *static_cast<int32_t*>(address) = static_cast<int32_t>(d.get_num().get_si());
            } else {
                // The limits go through text, and so does the stored number, because GMP's classes
                // convert to and from long, which is 32 bits wide on some platforms.
                if (d.get_num() < mpz_class(std::to_string(INT64_MIN)) || d.get_num() > mpz_class(std::to_string(INT64_MAX)))
                    return false;
                *static_cast<int64_t*>(address) = std::stoll(d.get_num().get_str());
            }
        } else if (field.valueType == typeid(float) || field.valueType == typeid(double)) {
            if (!Expose::IsNumber(value)) return false;
            double d = Expose::ToDecimal(value).get_d();
            if (field.valueType == typeid(float))
                *static_cast<float*>(address) = static_cast<float>(d);
            else
                *static_cast<double*>(address) = d;
        } else {
            return false;
        }
    } catch (const platform::Exception&) {
        return false;
    }
    return true;
}


using platform::reflect::IndexerInfo;
using platform::reflect::MethodInfo;
using platform::reflect::ParameterInfo;

// The C++ type of a plain value (void for nothing and for objects).
std::type_index PlainTypeOf(const Expose::Value& v) {
    // The cases follow the order of the alternatives in Expose::Value, as do those in ToAny,
    // TypeNameOf and TextOf; a change to that order has to be made in all four.
    switch (v.index()) {
        case 1: return typeid(bool);
        case 2: return typeid(int32_t);
        case 3: return typeid(int64_t);
        case 4: return typeid(float);
        case 5: return typeid(double);
        case 6: return typeid(Expose::Decimal);
        case 7: return typeid(std::string);
        default: return typeid(void);
    }
}

// Whether a parameter takes the value (see Expose.h).
bool Accepts(const ParameterInfo& parameter, const Expose::Value& v) {
    // Objects are matched with Is, which follows base classes. The expected type is looked up in
    // the registry of the object's own type, and a type unknown there refuses the argument.
    if (const auto* object = std::get_if<AnyObject>(&v)) {
        if (!*object || !parameter.isObject) return false;
        const TypeInfo* expected = object->Type()->Registry().Find(parameter.type);
        return expected && Expose::Is(object->Type(), expected);
    }
    if (std::holds_alternative<std::monostate>(v) || parameter.isObject) return false;
    // Plain values need the exact type, with no widening: an int32_t argument does not match an
    // int64_t parameter.
    return PlainTypeOf(v) == parameter.type;
}

std::any ToAny(const Expose::Value& v) {
    switch (v.index()) {
        case 1: return std::get<bool>(v);
        case 2: return std::get<int32_t>(v);
        case 3: return std::get<int64_t>(v);
        case 4: return std::get<float>(v);
        case 5: return std::get<double>(v);
        case 6: return std::get<Expose::Decimal>(v);
        case 7: return std::get<std::string>(v);
        case 8: return std::get<AnyObject>(v);
        default: return {};
    }
}

// The reverse of ToAny, with small and unsigned integers added. They widen to a kind that holds
// their whole range, so a uint32_t of 4294967295 becomes an int64_t and not a negative int32_t.
// Any other type, uint64_t among them, raises InvalidCastException.
Expose::Value FromAny(const std::any& a) {
    if (!a.has_value()) return std::monostate{};
    const std::type_info& t = a.type();
    if (t == typeid(bool)) return std::any_cast<bool>(a);
    if (t == typeid(int32_t)) return std::any_cast<int32_t>(a);
    if (t == typeid(int64_t)) return std::any_cast<int64_t>(a);
    if (t == typeid(float)) return std::any_cast<float>(a);
    if (t == typeid(double)) return std::any_cast<double>(a);
    if (t == typeid(Expose::Decimal)) return std::any_cast<Expose::Decimal>(a);
    if (t == typeid(std::string)) return std::any_cast<std::string>(a);
    if (t == typeid(AnyObject)) return std::any_cast<AnyObject>(a);
    if (t == typeid(uint32_t)) return static_cast<int64_t>(std::any_cast<uint32_t>(a));
    if (t == typeid(int16_t)) return static_cast<int32_t>(std::any_cast<int16_t>(a));
    if (t == typeid(uint16_t)) return static_cast<int32_t>(std::any_cast<uint16_t>(a));
    if (t == typeid(int8_t)) return static_cast<int32_t>(std::any_cast<int8_t>(a));
    if (t == typeid(uint8_t)) return static_cast<int32_t>(std::any_cast<uint8_t>(a));
    throw platform::InvalidCastException("A value of an unknown kind cannot be wrapped");
}

std::vector<std::any> ToAnyList(const std::vector<Expose::Value>& args) {
    std::vector<std::any> out;
    out.reserve(args.size());
    for (const Expose::Value& v : args) out.push_back(ToAny(v));
    return out;
}

// Calls with exactly as many arguments as parameters: a shorter or longer list fails as the
// platform's invocation does.
std::any Invoke(const MethodInfo& method, void* self, std::vector<std::any> args) {
    // The count is checked here because IsInvokable compares only the arguments and parameters
    // that pair up.
    if (args.size() != method.parameters.size()) throw platform::ArgumentException("Parameter count mismatch.");
    return method.invoke(self, args);
}

const IndexerInfo* FindIndexer(const TypeInfo& type, const std::vector<Expose::Value>& index) {
    // The first matching indexer wins. Comparing the counts keeps an index of one key from
    // matching an indexer of two, which IsInvokable alone would let through.
    for (const IndexerInfo* indexer : type.Indexers())
        if (indexer->parameters.size() == index.size() && Expose::IsInvokable(indexer->parameters, index)) return indexer;
    return nullptr;
}

// A function-local static, built on first use, so methods can be registered during static
// initialization too. The keys are addresses of TypeInfo objects, which must stay alive while
// their entries remain.
std::map<const TypeInfo*, std::vector<MethodInfo>>& ExtensionMethods() {
    static std::map<const TypeInfo*, std::vector<MethodInfo>> table;
    return table;
}

}  // namespace

// ---- creation ----

Expose Expose::FromObject(Value value) {
    // An empty object handle is turned into nothing first, so the wrapper never holds one. The
    // type is read before the value is moved away.
    Expose wrapper;
    if (const auto* object = std::get_if<AnyObject>(&value)) {
        if (!*object) value = std::monostate{};
    }
    wrapper.Type = RuntimeTypeOf(value);
    wrapper.value = std::move(value);
    wrapper.Flag = MemberFlags::k_InstanceMemberFlags;
    return wrapper;
}

// A type wrapper holds no value, and its isTypeWrapper flag makes Call pick static methods. A
// generic definition given with type arguments is closed first, and GetType throws when that is
// not possible; a missing type gives an empty wrapper.
Expose Expose::FromType(const TypeInfo* type, const std::vector<const TypeInfo*>& genericTypes) {
    Expose wrapper;
    if (type && type->IsGenericDefinition() && !genericTypes.empty()) {
        std::vector<const TypeInfo*> list{type};
        list.insert(list.end(), genericTypes.begin(), genericTypes.end());
        type = GetType(list);
    }
    if (!type) return wrapper;
    wrapper.Type = type;
    wrapper.isTypeWrapper = true;
    wrapper.Flag = MemberFlags::k_StaticMemberFlags;
    return wrapper;
}

// Without arguments the type's own Create is used; with arguments the constructors are tried in
// listed order, and the first whose count and types match is run. The wrapper's Type decides what
// is built, so New works on a wrapped instance as well as on a type.
Expose Expose::New(const std::vector<Value>& args) const {
    const std::string typeName = Type ? Type->FullName() : TypeNameOf(value);
    if (Type && args.empty() && Type->CanCreate()) {
        if (AnyObject made = Type->Create()) return FromObject(Value(made));
    }
    if (Type && !args.empty())
        for (const auto& constructor : Type->Constructors()) {
            if (constructor.parameters.size() != args.size() || !IsInvokable(constructor.parameters, args)) continue;
            std::vector<std::any> values = ToAnyList(args);
            return FromObject(Value(AnyObject(constructor.construct(values), Type)));
        }
    std::string names;
    for (const Value& arg : args) names += (names.empty() ? "" : ", ") + TypeNameOf(arg);
    throw platform::MissingMemberException(platform::Format("Member '{0}..ctor({1})' not found.", typeName, names));
}

// ---- members ----

void Expose::ThrowMissing(std::string_view member) const {
    const std::string typeName = Type ? Type->Name() : TypeNameOf(value);
    throw platform::MissingMemberException(platform::Format("Member '{0}.{1}' not found.", typeName, member));
}

// Gives the wrapped object, or null for a type wrapper, a plain value and nothing. The pointer
// leads into this wrapper's value, so it must not be used after that value changes.
const AnyObject* Expose::Object() const {
    const auto* object = std::get_if<AnyObject>(&value);
    return object && *object && !isTypeWrapper ? object : nullptr;
}

// A field of a kind ReadField knows is answered first. Otherwise the name itself is tried as a
// string key of an indexer, so an object indexed by text can serve its entries as members.
// Whatever that attempt throws is dropped, and the caller sees one error naming the member.
Expose Expose::Get(std::string_view memberName) const {
    if (const AnyObject* object = Object()) {
        if (const FieldInfo* field = object->Type()->FindField(memberName)) {
            Expose result;
            if (ReadField(*object, *field, [&](Value v) {
                    result = FromObject(std::move(v));
                    return true;
                }))
                return result;
        }
        try {
            return Get(std::vector<Value>{Value(std::string(memberName))});
        } catch (...) {
        }
    }
    ThrowMissing(memberName);
}

// Mirrors Get: a field that refuses the value, such as an int32_t field given 2.5, leads on to an
// indexer with the name as key. The ArgumentException that the indexer form throws for a wrong
// value type also ends here as a missing member.
void Expose::Set(std::string_view memberName, const Value& newValue) {
    if (const AnyObject* object = Object()) {
        if (const FieldInfo* field = object->Type()->FindField(memberName))
            if (WriteField(*object, *field, newValue)) return;
        try {
            Set(std::vector<Value>{Value(std::string(memberName))}, newValue);
            return;
        } catch (...) {
        }
    }
    ThrowMissing(memberName);
}

Expose Expose::Get(const std::vector<Value>& index) const {
    if (const AnyObject* object = Object())
        if (const IndexerInfo* indexer = FindIndexer(*object->Type(), index)) {
            std::vector<std::any> keys = ToAnyList(index);
            // The indexer may be declared by a base class, whose part of the object can sit at
            // another address, so the pointer is cast to the declaring type before the call.
            void* self = object->Type()->CastTo(object->Get(), indexer->declaringType->CppType());
            return FromObject(FromAny(indexer->get(self, keys)));
        }
    ThrowMissing("Indexer");
}

void Expose::Set(const std::vector<Value>& index, const Value& newValue) {
    // An indexer without a setter counts as missing, whereas a value of the wrong type raises
    // ArgumentException before anything is stored.
    if (const AnyObject* object = Object())
        if (const IndexerInfo* indexer = FindIndexer(*object->Type(), index); indexer && indexer->set) {
            if (!Accepts(indexer->value, newValue))
                throw platform::ArgumentException(platform::Format("A value of type {0} cannot be stored through the indexer of {1}",
                                                                   TypeNameOf(newValue), object->Type()->Name()));
            std::vector<std::any> keys = ToAnyList(index);
            void* self = object->Type()->CastTo(object->Get(), indexer->declaringType->CppType());
            indexer->set(self, keys, ToAny(newValue));
            return;
        }
    ThrowMissing("Indexer");
}

// ---- calls ----

bool Expose::TryMethod(const MethodInfo& method, const std::vector<Value>& args, bool withInstance, Expose& result) const {
    // False means the method does not apply and another candidate may be tried. A method whose
    // paired types match but whose parameter count differs gets past this test, and Invoke then
    // throws ArgumentException.
    if (!IsInvokable(method.parameters, args)) return false;
    void* self = nullptr;
    if (withInstance) {
        const AnyObject* object = Object();
        if (!object) return false;
        // An inherited method expects a pointer to its declaring class, not to the object's own
        // type.
        self = object->Type()->CastTo(object->Get(), method.declaringType->CppType());
        if (!self) return false;
    }
    result = FromObject(FromAny(Invoke(method, self, ToAnyList(args))));
    return true;
}

bool Expose::TryExtensions(const std::vector<const TypeInfo*>* genericTypes, std::string_view methodName,
                           const std::vector<Value>& args, Expose& result) const {
    // The wrapped value becomes the first argument, so a call with (5) on a string tests an
    // extension method against (string, 5). Type wrappers and wrappers of nothing have no such
    // value and are left out.
    if (std::holds_alternative<std::monostate>(value) || isTypeWrapper) return false;
    std::vector<Value> withValue{value};
    withValue.insert(withValue.end(), args.begin(), args.end());
    const TypeInfo* own = Type;
    // Plain ones first, then generic ones closed over the wrapper's type (or the given arguments).
    for (int pass = 0; pass < 2; ++pass)
        for (auto& [extended, methods] : ExtensionMethods()) {
            // Methods registered for a base type apply as well. The table is ordered by address,
            // so the order in which matching types are visited carries no meaning.
            if (!Is(own, extended)) continue;
            for (const MethodInfo& method : methods) {
                if (method.name != methodName || method.IsGeneric() != (pass == 1)) continue;
                if (pass == 1) {
                    // Without explicit type arguments the wrapper's own type is the single one
                    // asked for: a wrapper of type T matches only a method whose genericArguments
                    // are exactly {T}.
                    std::vector<std::type_index> wanted;
                    if (genericTypes)
                        for (const TypeInfo* t : *genericTypes) wanted.push_back(t->CppType());
                    else if (own)
                        wanted.push_back(own->CppType());
                    if (method.genericArguments != wanted) continue;
                }
                try {
                    if (TryMethod(method, withValue, false, result)) return true;
                } catch (...) {
                    // Only a plain method in a call without type arguments lets its exception
                    // through; any other failing candidate is passed over and the search goes on.
                    if (!genericTypes && pass == 0) throw;
                }
            }
        }
    return false;
}

Expose Expose::Call(std::string_view methodName, const std::vector<Value>& args) const {
    Expose result;
    // The order is the type's own methods (instance ones for an object, static ones otherwise),
    // then static methods that take the wrapped value first, then extension methods. The first
    // that applies ends the search, and an exception from a method of the type itself leaves Call
    // at once.
    const bool instance = !isTypeWrapper && Object();
    if (Type) {
        for (const MethodInfo* method : Type->Methods())
            if (method->name == methodName && !method->IsGeneric() && method->isStatic == !instance &&
                TryMethod(*method, args, instance, result))
                return result;
        // A static method taking the wrapped value as its first argument.
        if (!std::holds_alternative<std::monostate>(value) && !isTypeWrapper) {
            // Lets a wrapper of a plain value, which has no object to call on, reach static
            // helpers of its type: Call(name, {x}) tries name(value, x).
            std::vector<Value> withValue{value};
            withValue.insert(withValue.end(), args.begin(), args.end());
            for (const MethodInfo* method : Type->Methods())
                if (method->name == methodName && !method->IsGeneric() && method->isStatic &&
                    TryMethod(*method, withValue, false, result))
                    return result;
        }
    }
    if (TryExtensions(nullptr, methodName, args, result)) return result;
    ThrowMissing(methodName);
}

Expose Expose::Call(const std::vector<const TypeInfo*>& genericTypes, std::string_view methodName,
                    const std::vector<Value>& args) const {
    if (genericTypes.empty()) return Call(methodName, args);
    Expose result;
    // Among the type's own methods, only those closed over exactly these type arguments, in this
    // order, are considered; nothing is inferred from args.
    std::vector<std::type_index> wanted;
    for (const TypeInfo* t : genericTypes) {
        if (!t) throw platform::ArgumentException("A type argument is missing (Parameter 'genericTypes')");
        wanted.push_back(t->CppType());
    }
    const bool instance = !isTypeWrapper && Object();
    if (Type)
        for (const MethodInfo* method : Type->Methods()) {
            // The last test skips the wrong sort: static methods for an object, instance methods
            // for a type or a plain value.
            if (method->name != methodName || method->genericArguments != wanted || method->isStatic == instance) continue;
            try {
                if (TryMethod(*method, args, instance, result)) return result;
            } catch (...) {
                // A failing candidate is passed over.
            }
        }
    if (TryExtensions(&genericTypes, methodName, args, result)) return result;
    ThrowMissing(methodName);
}

std::vector<Expose> Expose::GetEnumerator() const {
    std::vector<Expose> out;
    const AnyObject* object = Object();
    // Values that cannot be walked give an empty list and no error.
    if (!object || !object->Type()->HasElements()) return out;
    for (const std::any& element : object->Type()->Elements(object->Get())) out.push_back(FromObject(FromAny(element)));
    return out;
}

void Expose::AddExtensionMethod(const TypeInfo& extended, MethodInfo method) {
    // TryExtensions calls without an instance and passes the value as the first argument, so the
    // method is marked static whatever the caller set.
    method.isStatic = true;
    ExtensionMethods()[&extended].push_back(std::move(method));
}

void Expose::ClearExtensionMethods() { ExtensionMethods().clear(); }

// ---- types ----

const TypeInfo* Expose::GetType(std::string_view name, const platform::reflect::TypeRegistry& registry) {
    // An exact registry name wins before ambiguity is considered.
    if (const TypeInfo* exact = registry.Find(name)) return exact;
    // The name index: full and simple names together; a key naming two types is ambiguous.
    std::map<std::string, const TypeInfo*, std::less<>> index;
    std::map<std::string, bool, std::less<>> ambiguous;
    // Each call that gets this far enters the registered types under both names. With A.Item and
    // B.Item registered, "Item" is ambiguous and throws, while the two full names do not collide.
    for (const TypeInfo* type : registry.Types()) {
        for (const std::string& key : {type->FullName(), type->Name()}) {
            auto [it, added] = index.emplace(key, type);
            if (!added) ambiguous[key] = true;
        }
        if (type->FullName() == type->Name()) ambiguous[type->Name()] = true;
    }
    if (ambiguous.contains(name))
        throw platform::Exception(platform::Format("Type '{0}' is ambigous. Use full name or assembly qualified name.", name));
    auto found = index.find(name);
    return found == index.end() ? nullptr : found->second;
}

// The first entry is a generic definition and the rest are its arguments, so a definition of arity
// 2 needs a list of three. A single entry is returned as it is, provided it is not an open
// definition.
const TypeInfo* Expose::GetType(const std::vector<const TypeInfo*>& genericTypes) {
    if (genericTypes.empty())
        throw platform::ArgumentException("Requires one or more Type objects (Parameter 'genericTypes')");
    for (const TypeInfo* t : genericTypes)
        if (!t) throw platform::ArgumentException("A type in the list is missing (Parameter 'genericTypes')");
    if (genericTypes.size() == 1) {
        if (genericTypes[0]->IsGenericDefinition())
            throw platform::ArgumentException("Missing generic type parameter (Parameter 'genericTypes')");
        return genericTypes[0];
    }
    const TypeInfo* definition = genericTypes[0];
    if (!definition->IsGenericDefinition())
        throw platform::ArgumentException("Missing generic type definition (Parameter 'genericTypes')");
    std::vector<const TypeInfo*> arguments(genericTypes.begin() + 1, genericTypes.end());
    if (static_cast<int>(arguments.size()) != definition->GenericArity())
        throw platform::ArgumentException(platform::Format("{0} takes {1} type arguments, not {2} (Parameter 'genericTypes')",
                                                           definition->FullName(), definition->GenericArity(),
                                                           arguments.size()));
    // C++ cannot instantiate a template at run time, so a closed type is available only if the
    // registry can supply it; otherwise the error names the arguments.
    if (const TypeInfo* closed = definition->Registry().MakeGenericType(*definition, arguments)) return closed;
    std::string names;
    for (const TypeInfo* t : arguments) names += (names.empty() ? "" : ", ") + t->FullName();
    throw platform::ArgumentException(platform::Format("{0} is not registered closed over {1} (Parameter 'genericTypes')",
                                                       definition->FullName(), names));
}

const TypeInfo* Expose::GetType(const std::vector<std::string>& genericTypes) {
    std::vector<const TypeInfo*> types;
    for (const std::string& name : genericTypes) {
        const TypeInfo* type = GetType(name);
        if (!type) throw platform::ArgumentException(platform::Format("Type '{0}' is not known (Parameter 'genericTypes')", name));
        types.push_back(type);
    }
    return GetType(types);
}

const TypeInfo* Expose::ToBaseClass(const TypeInfo* type) { return type; }

bool Expose::Is(const TypeInfo* actual, const TypeInfo* expected) {
    // No expected type means no demand. A missing actual type fails against any real expectation,
    // as the loop then never runs.
    if (!expected) return true;
    // Walks up the base classes; the bound of 64 ends the walk even if the chain were to loop.
    for (int depth = 0; actual && depth < 64; actual = actual->BaseClass(), ++depth) {
        if (actual->IsAssignableTo(*expected)) return true;
        // An open definition is matched by any closed form of it, found among the interfaces or as
        // the class itself.
        if (expected->IsGenericDefinition()) {
            for (const TypeInfo* i : actual->Interfaces())
                if (i->GenericDefinition() == expected) return true;
            if (actual->GenericDefinition() == expected) return true;
        }
    }
    return false;
}

bool Expose::IsInvokable(const std::vector<ParameterInfo>& parameters, const std::vector<Value>& args) {
    // Only the common length is compared: (int32_t) against parameters (int32_t, string) gives
    // true, and so does an empty list. Callers that need an exact match compare the counts
    // themselves.
    const size_t n = std::min(parameters.size(), args.size());
    for (size_t i = 0; i < n; ++i)
        if (!Accepts(parameters[i], args[i])) return false;
    return true;
}

const TypeInfo* Expose::RuntimeTypeOf(const Value& v) {
    if (const auto* object = std::get_if<AnyObject>(&v)) return *object ? object->Type() : nullptr;
    if (std::holds_alternative<std::monostate>(v)) return nullptr;
    // Plain values find their type in the default registry, so a kind not registered there leaves
    // the wrapper without a Type.
    return platform::reflect::TypeRegistry::Default().Find(PlainTypeOf(v));
}

bool Expose::TryOperator(const Expose& left, std::string_view name, const Value& right, Expose& result) {
    // Operators are looked up as static methods of the left operand's type, with both operands
    // passed as arguments; the right operand's type is not searched. Exceptions from a candidate
    // are swallowed, so the caller can go on to its own rules.
    if (!left.Type) return false;
    const Expose type = FromType(left.Type);
    for (const MethodInfo* method : left.Type->Methods())
        if (method->name == name && method->isStatic && !method->IsGeneric())
            try {
                if (type.TryMethod(*method, {left.value, right}, false, result)) return true;
            } catch (...) {
            }
    return false;
}

// ---- numbers ----

bool Expose::IsNumber(const Value& v) {
    return std::holds_alternative<int32_t>(v) || std::holds_alternative<int64_t>(v) || std::holds_alternative<float>(v) ||
           std::holds_alternative<double>(v) || std::holds_alternative<Decimal>(v);
}

// Every number kind but Decimal goes through its text, so a double counts as the decimal number it
// prints as and not as its binary expansion. Strings are not converted, even "12"; they throw
// InvalidCastException, as does a number whose text does not parse.
Expose::Decimal Expose::ToDecimal(const Value& v) {
    if (const auto* d = std::get_if<Decimal>(&v)) return *d;
    Decimal result;
    if (IsNumber(v) && ParseDecimal(TextOf(v), result)) return result;
    throw platform::InvalidCastException(platform::Format("{0} ({1}) can not cast to {2}.",
                                                          std::holds_alternative<std::monostate>(v) ? "null" : TextOf(v),
                                                          TypeNameOf(v), "Decimal"));
}

// Takes whole values in the int range only: a Decimal 2 passes, 2.5 and 2147483648 throw.
int32_t Expose::ToInt(const Value& v) {
    Decimal d;
    if (IsNumber(v) && ParseDecimal(TextOf(v), d) && d.get_den() == 1 && d.get_num().fits_sint_p())
        return static_cast<int32_t>(d.get_num().get_si());
    throw platform::InvalidCastException(platform::Format("{0} ({1}) can not cast to {2}.",
                                                          std::holds_alternative<std::monostate>(v) ? "null" : TextOf(v),
                                                          TypeNameOf(v), "Int32"));
}

// ---- comparison and arithmetic ----

bool Expose::Equals(const Expose& other) const {
    // Nothing equals only nothing, and that answer comes before any operator is tried.
    if (std::holds_alternative<std::monostate>(value)) return std::holds_alternative<std::monostate>(other.value);
    return Equals(other.value);
}

bool Expose::Equals(const Value& other) const {
    // Four steps in order: the type's op_Equality, equality as numbers, the object's own Equals
    // method, then comparison of the stored values. The numeric step is needed because the variant
    // holds int32_t 1 and int64_t 1 as different alternatives, which never compare equal. A step
    // that throws or gives no bool passes on to the next.
    Expose answer;
    if (TryOperator(*this, "op_Equality", other, answer))
        if (const bool* b = std::get_if<bool>(&answer.value)) return *b;
    try {
        return ToDecimal(value) == ToDecimal(other);
    } catch (...) {
    }
    try {
        if (Object()) {
            const Expose called = Call("Equals", {other});
            if (const bool* b = std::get_if<bool>(&called.value)) return *b;
        }
    } catch (...) {
    }
    if (std::holds_alternative<std::monostate>(value) && std::holds_alternative<std::monostate>(other)) return true;
    return value == other;
}

int Expose::Compare(const Value& left, const Value& right) {
    const bool leftMissing = std::holds_alternative<std::monostate>(left);
    const bool rightMissing = std::holds_alternative<std::monostate>(right);
    if (leftMissing && rightMissing) return 0;
    if (leftMissing) return -1;
    if (rightMissing) return 1;
    // Comparable values: numbers among themselves, texts and bools among their own kind.
    if (IsNumber(left) && IsNumber(right)) {
        // cmp promises only a sign, so its result is brought to -1, 0 or 1.
        int c = cmp(ToDecimal(left), ToDecimal(right));
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    if (const auto* a = std::get_if<std::string>(&left))
        if (const auto* b = std::get_if<std::string>(&right)) return a->compare(*b) < 0 ? -1 : (*a == *b ? 0 : 1);
    if (const auto* a = std::get_if<bool>(&left))
        if (const auto* b = std::get_if<bool>(&right)) return *a == *b ? 0 : (*a ? 1 : -1);
    return -1;
}

bool Expose::GreaterThan(const Expose& left, const Value& right) {
    // The type's own operator decides first, then the exact numbers, and only then Compare, which
    // orders texts and bools. ToDecimal throws for those, and that throw is what leads on to
    // Compare.
    Expose answer;
    if (TryOperator(left, "op_GreaterThan", right, answer))
        if (const bool* b = std::get_if<bool>(&answer.value)) return *b;
    try {
        return ToDecimal(left.value) > ToDecimal(right);
    } catch (...) {
    }
    return Compare(left.value, right) > 0;
}

bool Expose::LessThan(const Expose& left, const Value& right) {
    Expose answer;
    if (TryOperator(left, "op_LessThan", right, answer))
        if (const bool* b = std::get_if<bool>(&answer.value)) return *b;
    try {
        return ToDecimal(left.value) < ToDecimal(right);
    } catch (...) {
    }
    return Compare(left.value, right) < 0;
}

Expose Expose::Addition(const Expose& left, const Value& right) {
    // Numbers are added before any operator lookup, and the sum is a Decimal whatever the
    // operands: int32_t 2 plus int32_t 3 gives Decimal 5, so a large sum does not overflow.
    if (IsNumber(left.value) && IsNumber(right)) return FromObject(Value(Decimal(ToDecimal(left.value) + ToDecimal(right))));
    if (Expose answer; TryOperator(left, "op_Addition", right, answer)) return answer;
    // A text on either side makes this a join, with nothing read as empty text: "a" + 5 gives
    // "a5", and nothing + "a" gives "a".
    const auto textOrEmpty = [](const Value& v) { return std::holds_alternative<std::monostate>(v) ? std::string() : TextOf(v); };
    if (const auto* text = std::get_if<std::string>(&left.value)) return FromObject(Value(*text + textOrEmpty(right)));
    if (const auto* text = std::get_if<std::string>(&right)) return FromObject(Value(textOrEmpty(left.value) + *text));
    try {
        return FromObject(Value(Decimal(ToDecimal(left.value) + ToDecimal(right))));
    } catch (...) {
        return Expose();
    }
}

Expose Expose::Subtraction(const Expose& left, const Value& right) {
    // Unlike in Addition, the operator lookup comes first even for numbers. Operands that are no
    // numbers give an empty wrapper, not an exception.
    if (Expose answer; TryOperator(left, "op_Subtraction", right, answer)) return answer;
    try {
        return FromObject(Value(Decimal(ToDecimal(left.value) - ToDecimal(right))));
    } catch (...) {
        return Expose();
    }
}

Expose Expose::DoOperation(const Expose& left, const Value& right, Operation op) {
    // Indexed by the value of op, so the order has to match the Operation enum; the code <= 5 test
    // below also relies on the six comparisons coming first.
    static constexpr const char* kNames[] = {
        "op_Equality",   "op_Inequality",   "op_GreaterThan",   "op_LessThan", "op_GreaterThanOrEqual", "op_LessThanOrEqual",
        "op_BitwiseAnd", "op_BitwiseOr",    "op_Addition",      "op_Subtraction", "op_Division",        "op_Modulus",
        "op_Multiply",   "op_LeftShift",    "op_RightShift",    "op_ExclusiveOr", "op_UnaryNegation",   "op_UnaryPlus",
        "op_LogicalNot", "op_OnesComplement", "op_False",       "op_True",        "op_Increment",       "op_Decrement"};
    if (Expose answer; TryOperator(left, kNames[static_cast<int>(op)], right, answer)) return answer;
    try {
        const int code = static_cast<int>(op);
        if (code <= 5) {
            const int c = cmp(ToDecimal(left.value), ToDecimal(right));
            // The results follow the order of the first six names: for 3 and 5, c is negative, so
            // op_Inequality, op_LessThan and op_LessThanOrEqual give true.
            const bool results[] = {c == 0, c != 0, c > 0, c < 0, c >= 0, c <= 0};
            return FromObject(Value(results[code]));
        }
        switch (op) {
            // Bitwise results are integers, while arithmetic gives Decimal. ToInt throws for
            // operands such as 2.5, and the catch below turns that into an empty wrapper.
            case Operation::op_BitwiseAnd: return FromObject(Value(ToInt(left.value) & ToInt(right)));
            case Operation::op_BitwiseOr: return FromObject(Value(ToInt(left.value) | ToInt(right)));
            case Operation::op_ExclusiveOr: return FromObject(Value(ToInt(left.value) ^ ToInt(right)));
            case Operation::op_Addition: return FromObject(Value(Decimal(ToDecimal(left.value) + ToDecimal(right))));
            case Operation::op_Subtraction: return FromObject(Value(Decimal(ToDecimal(left.value) - ToDecimal(right))));
            case Operation::op_Multiply: return FromObject(Value(Decimal(ToDecimal(left.value) * ToDecimal(right))));
            case Operation::op_Division:
            case Operation::op_Modulus: {
                const Decimal a = ToDecimal(left.value), b = ToDecimal(right);
                if (sgn(b) == 0) return Expose();  // division by zero fails: nothing
                // The quotient stays an exact fraction: 1 / 3 is kept as 1/3, and multiplied by 3
                // it gives 1 again.
                Decimal q = a / b;
                if (op == Operation::op_Division) return FromObject(Value(q));
                mpz_class truncated = q.get_num() / q.get_den();  // toward zero
                // The remainder takes the sign of the left operand: -7 and 3 give -7/3, cut to -2,
                // and -7 - 3 * -2 = -1.
                return FromObject(Value(Decimal(a - b * mpq_class(truncated))));
            }
            case Operation::op_LeftShift:
            case Operation::op_RightShift: {
                const int32_t a = ToInt(left.value);
                // Only the low five bits count, so a shift by 33 moves by 1, and the shift stays
                // within 0 to 31 as C++ demands for a 32-bit operand.
                const int shift = ToInt(right) & 31;
                if (op == Operation::op_LeftShift)
                    return FromObject(Value(static_cast<int32_t>(static_cast<uint32_t>(a) << shift)));
                return FromObject(Value(a >> shift));
            }
            default: return Expose();
        }
    } catch (...) {
        return Expose();
    }
}

// ---- text ----

std::string Expose::TypeNameOf(const Value& v) {
    switch (v.index()) {
        case 0: return "Object";
        case 1: return "Boolean";
        case 2: return "Int32";
        case 3: return "Int64";
        case 4: return "Single";
        case 5: return "Double";
        case 6: return "Decimal";
        case 7: return "String";
        default: {
            const auto& object = std::get<AnyObject>(v);
            return object ? object.Type()->Name() : "Object";
        }
    }
}

std::string Expose::TextOf(const Value& v) {
    // ToDecimal and ToInt parse this text back, so numbers must print in a form ParseDecimal
    // reads. An object gives its type's full name, not its contents.
    switch (v.index()) {
        case 0: return "";
        case 1: return platform::ToText(std::get<bool>(v));
        case 2: return std::to_string(std::get<int32_t>(v));
        case 3: return std::to_string(std::get<int64_t>(v));
        case 4: return platform::ToText(std::get<float>(v));
        case 5: return platform::ToText(std::get<double>(v));
        case 6: return DecimalText(std::get<Decimal>(v));
        case 7: return std::get<std::string>(v);
        default: {
            const auto& object = std::get<AnyObject>(v);
            return object ? object.Type()->FullName() : "";
        }
    }
}

std::string Expose::ToString() const {
    // A value comes before the type, so only a type wrapper prints its type's name, and an empty
    // wrapper prints "null".
    if (!std::holds_alternative<std::monostate>(value)) return TextOf(value);
    if (Type) return Type->FullName();
    return "null";
}

}  // namespace vantor::utils
