/*
 * Parses, caches, divides, hashes and packs an integer of unlimited size that is stored as decimal
 * text. Text and number are two states of one object: Value() fills the cached number from the
 * text on demand, and comparison, hashing and packing read through it. Arithmetic changes only the
 * cached number of a copy, so the text can lag behind until OnBeforeSerialize rewrites it. Code
 * that replaces the text of an existing object must therefore drop the cache too.
 */
#include "assets/values/BigNumber.h"

#include <cfloat>

#include "assets/values/BigNumberExtensions.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"

namespace vantor::core {

namespace {

bool IsParseWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

const char* kDivideByZero = "Attempted to divide by zero.";

}  // namespace

const mpz_class& BigNumber::MAX_FLOAT() {
    static const mpz_class max(static_cast<double>(FLT_MAX));
    return max;
}

// Checks the syntax by hand because mpz_set_str would ignore white space between digits and
// refuses a leading '+'. The sign is taken off first and applied at the end: " -42 " is trimmed,
// read as 42 and negated. A failed syntax check leaves `out` untouched.
bool BigNumber::TryParse(std::string_view text, mpz_class& out) {
    size_t b = 0, e = text.size();
    while (b < e && IsParseWhite(text[b])) ++b;
    while (e > b && IsParseWhite(text[e - 1])) --e;
    if (b == e) return false;
    bool negative = false;
    if (text[b] == '+' || text[b] == '-') {
        negative = text[b] == '-';
        ++b;
    }
    if (b == e) return false;
    for (size_t i = b; i < e; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    std::string digits(text.substr(b, e - b));
    if (mpz_set_str(out.get_mpz_t(), digits.c_str(), 10) != 0) return false;
    if (negative) out = -out;
    return true;
}

BigNumber::BigNumber(std::string_view numberString) {
    if (numberString.empty()) {
        stringValue = "0";
        value_ = 0;
        return;
    }
    mpz_class parsed;
    if (!TryParse(numberString, parsed)) {
        platform::Log::Error("Cannot parse big int " + std::string(numberString));
        stringValue = "0";
        value_ = 0;
        return;
    }
    stringValue = std::string(numberString);
    value_ = std::move(parsed);
}

BigNumber::BigNumber(const char* numberString)
    : BigNumber(numberString ? std::string_view(numberString) : std::string_view()) {}

// A failed parse is cached as 0 too, so bad text is logged once and not on each read; a later
// OnBeforeSerialize then replaces that text with "0".
const mpz_class& BigNumber::Value() const {
    if (!value_) {
        mpz_class parsed;
        if (stringValue.empty()) {
            const_cast<BigNumber*>(this)->stringValue = "0";
            parsed = 0;
        } else if (!TryParse(stringValue, parsed)) {
            platform::Log::Error("Cannot parse big int " + stringValue);
            parsed = 0;
        }
        value_ = std::move(parsed);
    }
    return *value_;
}

void BigNumber::SetValue(const mpz_class& number) {
    if (!value_ || cmp(*value_, number) != 0) value_ = number;
}

void BigNumber::SetStringValue(std::string text) {
    stringValue = std::move(text);
    // Without the reset, Value() would keep returning the old number and OnBeforeSerialize would
    // overwrite the new text with it.
    value_.reset();
}

void BigNumber::OnBeforeSerialize() {
    if (value_) stringValue = value_->get_str();
    if (stringValue.empty()) stringValue = "0";
}

void BigNumber::OnAfterDeserialize() {
    mpz_class parsed;
    if (!TryParse(stringValue, parsed)) parsed = 0;
    value_ = std::move(parsed);
}

bool BigNumber::FitsInFloat() const { return cmp(Value(), MAX_FLOAT()) < 0; }

BigNumber operator/(const BigNumber& a, const mpz_class& b) {
    // GMP treats a zero divisor as a fatal arithmetic error, so it has to be caught before the
    // call.
    if (sgn(b) == 0) throw platform::DivideByZeroException(kDivideByZero);
    mpz_class q;
    mpz_tdiv_q(q.get_mpz_t(), a.Value().get_mpz_t(), b.get_mpz_t());
    return a.WithValue(std::move(q));
}

int32_t BigNumber::GetHashCode() const {
    // FNV-1a over the limbs and the sign, folded to 32 bits.
    const mpz_class& v = Value();
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t x) {
        for (int i = 0; i < 8; ++i) {
            h ^= (x >> (8 * i)) & 0xFF;
            h *= 1099511628211ull;
        }
    };
    // mpz_getlimbn ignores the sign, so it is mixed in first as 0, 1 or 2; otherwise 5 and -5
    // would hash alike.
    mix(uint64_t(sgn(v) + 1));
    size_t n = mpz_size(v.get_mpz_t());
    for (size_t i = 0; i < n; ++i) mix(uint64_t(mpz_getlimbn(v.get_mpz_t(), mp_size_t(i))));
    uint32_t folded = uint32_t(h ^ (h >> 32));
    return int32_t(folded + 1101458105u);
}

std::string BigNumber::ToString() const { return BigNumberExtensions::ToPrettyString(Value()); }

int32_t BigNumber::ConvertToCompressedInt(int presicionDigitsCount) const {
    if (cmp(Value(), 10) < 0) return 0;
    return BigNumberExtensions::ToCompressedInt(Value(), presicionDigitsCount);
}

mpz_class BigNumber::FromCompressedInt(int32_t comressedInt, int presicionDigitsCount) {
    if (presicionDigitsCount < 1)
        throw platform::ArgumentOutOfRangeException("presicionDigitsCount must be at least 1");
    if (presicionDigitsCount >= 10) return mpz_class(comressedInt);  // every int is below 10^10
    mpz_class limit;
    mpz_ui_pow_ui(limit.get_mpz_t(), 10, unsigned(presicionDigitsCount));
    // Numbers below the limit carry no exponent and come back as they are. Past this test at least
    // one exponent digit exists: with three precision digits, 4123 splits into 4 and 123 and gives
    // 1230000.
    if (cmp(limit, comressedInt) > 0) return mpz_class(comressedInt);
    std::string s = std::to_string(comressedInt);
    size_t split = s.size() - size_t(presicionDigitsCount);
    unsigned long exponent = std::stoul(s.substr(0, split));
    // Base 10: the digits may start with 0 ("1099" from another client), which base 0 reads as octal.
    mpz_class mantissa(s.substr(split), 10);
    mpz_class scale;
    mpz_ui_pow_ui(scale.get_mpz_t(), 10, exponent);
    return mantissa * scale;
}

}  // namespace vantor::core
