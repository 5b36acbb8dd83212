#include "assets/misc/Expose.h"

#include <charconv>
#include <cmath>
#include <map>

#include "platform/base/Errors.h"
#include "platform/base/Format.h"

namespace vantor::utils {

namespace {

using platform::reflect::AnyObject;
using platform::reflect::FieldInfo;
using platform::reflect::TypeInfo;

// Exact decimal text of a rational: terminating expansions in full, others to 28 places.
std::string DecimalText(const Expose::Decimal& d) {
    mpq_class value = d;
    value.canonicalize();
    if (value.get_den() == 1) return value.get_num().get_str();
    std::string sign = sgn(value) < 0 ? "-" : "";
    value = abs(value);
    mpz_class whole = value.get_num() / value.get_den();
    mpq_class rest = value - mpq_class(whole);
    std::string digits;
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
    if (!any) return false;
    long exponent = 0;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        const char* begin = text.data() + i + 1;
        if (*begin == '+') ++begin;
        auto [end, ec] = std::from_chars(begin, text.data() + text.size(), exponent);
        if (ec != std::errc() || end != text.data() + text.size()) return false;
        i = text.size();
    }
    if (i != text.size()) return false;
    mpz_class ten = 10;
    long power = exponent - scale;
    mpz_class factor;
    mpz_pow_ui(factor.get_mpz_t(), ten.get_mpz_t(), static_cast<unsigned long>(std::labs(power)));
    out = power >= 0 ? mpq_class(digits * factor) : mpq_class(digits, factor);
    out.canonicalize();
    if (negative) out = -out;
    return true;
}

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
            if (d.get_den() != 1) return false;
            if (field.valueType == typeid(int32_t)) {
                if (!d.get_num().fits_sint_p()) return false;
                *static_cast<int32_t*>(address) = static_cast<int32_t>(d.get_num().get_si());
            } else {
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

}  // namespace

// ---- creation ----

Expose Expose::FromObject(Value value) {
    Expose wrapper;
    if (const auto* object = std::get_if<AnyObject>(&value)) {
        if (*object)
            wrapper.Type = object->Type();
        else
            value = std::monostate{};
    }
    wrapper.value = std::move(value);
    wrapper.Flag = MemberFlags::k_InstanceMemberFlags;
    return wrapper;
}

Expose Expose::FromType(const TypeInfo* type) {
    Expose wrapper;
    if (!type) return wrapper;
    wrapper.Type = type;
    wrapper.isTypeWrapper = true;
    wrapper.Flag = MemberFlags::k_StaticMemberFlags;
    return wrapper;
}

Expose Expose::New(const std::vector<Value>& args) const {
    const std::string typeName = Type ? Type->FullName() : TypeNameOf(value);
    if (Type && args.empty() && Type->CanCreate()) {
        if (AnyObject made = Type->Create()) return FromObject(Value(made));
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

Expose Expose::Get(std::string_view memberName) const {
    const auto* object = std::get_if<AnyObject>(&value);
    if (object && *object && !isTypeWrapper) {
        if (const FieldInfo* field = object->Type()->FindField(memberName)) {
            Expose result;
            if (ReadField(*object, *field, [&](Value v) {
                    result = FromObject(std::move(v));
                    return true;
                }))
                return result;
        }
    }
    ThrowMissing(memberName);
}

void Expose::Set(std::string_view memberName, const Value& newValue) {
    const auto* object = std::get_if<AnyObject>(&value);
    if (object && *object && !isTypeWrapper) {
        if (const FieldInfo* field = object->Type()->FindField(memberName))
            if (WriteField(*object, *field, newValue)) return;
    }
    ThrowMissing(memberName);
}

Expose Expose::Call(std::string_view methodName, const std::vector<Value>& /*args*/) const { ThrowMissing(methodName); }

// ---- types ----

const TypeInfo* Expose::GetType(std::string_view name, const platform::reflect::TypeRegistry& registry) {
    if (const TypeInfo* exact = registry.Find(name)) return exact;
    // The name index: full and simple names together; a key naming two types is ambiguous.
    std::map<std::string, const TypeInfo*, std::less<>> index;
    std::map<std::string, bool, std::less<>> ambiguous;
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

const TypeInfo* Expose::GetType(const std::vector<const TypeInfo*>& genericTypes) {
    if (genericTypes.empty())
        throw platform::ArgumentException("Requires one or more Type objects (Parameter 'genericTypes')");
    if (genericTypes.size() == 1) return genericTypes[0];
    throw platform::ArgumentException("Missing generic type definition (Parameter 'genericTypes')");
}

// ---- numbers ----

bool Expose::IsNumber(const Value& v) {
    return std::holds_alternative<int32_t>(v) || std::holds_alternative<int64_t>(v) || std::holds_alternative<float>(v) ||
           std::holds_alternative<double>(v) || std::holds_alternative<Decimal>(v);
}

Expose::Decimal Expose::ToDecimal(const Value& v) {
    if (const auto* d = std::get_if<Decimal>(&v)) return *d;
    Decimal result;
    if (IsNumber(v) && ParseDecimal(TextOf(v), result)) return result;
    throw platform::InvalidCastException(platform::Format("{0} ({1}) can not cast to {2}.",
                                                          std::holds_alternative<std::monostate>(v) ? "null" : TextOf(v),
                                                          TypeNameOf(v), "Decimal"));
}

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
    if (std::holds_alternative<std::monostate>(value)) return std::holds_alternative<std::monostate>(other.value);
    return Equals(other.value);
}

bool Expose::Equals(const Value& other) const {
    try {
        return ToDecimal(value) == ToDecimal(other);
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
    try {
        return ToDecimal(left.value) > ToDecimal(right);
    } catch (...) {
    }
    return Compare(left.value, right) > 0;
}

bool Expose::LessThan(const Expose& left, const Value& right) {
    try {
        return ToDecimal(left.value) < ToDecimal(right);
    } catch (...) {
    }
    return Compare(left.value, right) < 0;
}

Expose Expose::Addition(const Expose& left, const Value& right) {
    if (IsNumber(left.value) && IsNumber(right)) return FromObject(Value(Decimal(ToDecimal(left.value) + ToDecimal(right))));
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
    try {
        return FromObject(Value(Decimal(ToDecimal(left.value) - ToDecimal(right))));
    } catch (...) {
        return Expose();
    }
}

Expose Expose::DoOperation(const Expose& left, const Value& right, Operation op) {
    try {
        const int code = static_cast<int>(op);
        if (code <= 5) {
            const int c = cmp(ToDecimal(left.value), ToDecimal(right));
            const bool results[] = {c == 0, c != 0, c > 0, c < 0, c >= 0, c <= 0};
            return FromObject(Value(results[code]));
        }
        switch (op) {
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
                Decimal q = a / b;
                if (op == Operation::op_Division) return FromObject(Value(q));
                mpz_class truncated = q.get_num() / q.get_den();  // toward zero
                return FromObject(Value(Decimal(a - b * mpq_class(truncated))));
            }
            case Operation::op_LeftShift:
            case Operation::op_RightShift: {
                const int32_t a = ToInt(left.value);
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
    if (!std::holds_alternative<std::monostate>(value)) return TextOf(value);
    if (Type) return Type->FullName();
    return "null";
}

}  // namespace vantor::utils
