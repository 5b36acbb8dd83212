// The dynamic wrapper over the type registry: fields, comparison, arithmetic, type lookup.
#include <gtest/gtest.h>

#include "assets/misc/Expose.h"
#include "platform/base/Errors.h"
#include "platform/json/RecordBuilder.h"

using vantor::utils::Expose;
using Value = Expose::Value;

namespace {

// The registered full name nests the type with '+', and its simple name is "Player". OtherPlayer
// shares that simple name, which makes the bare name ambiguous in the lookup test. The defaults
// matter too: a newly constructed object is recognised by level 7.
struct Player {
    static constexpr std::string_view kTypeName = "Tessary.Tests.Expose+Player";
    static constexpr std::string_view kModuleName = "Tessary.Tests";
    int32_t level = 7;
    std::string name = "Ann";
    float speed = 1.5f;
    std::vector<int32_t> scores;
};
struct OtherPlayer {
    static constexpr std::string_view kTypeName = "Other.Player";
    static constexpr std::string_view kModuleName = "Other";
};

// Both tests that need the types call this, so either can run alone. When both run in one process,
// the same registrations are made twice on the shared default registry.
void RegisterPlayers() {
    platform::json::RegisterRecord<Player>()
        .Field("level", &Player::level)
        .Field("name", &Player::name)
        .Field("speed", &Player::speed)
        .Field("scores", &Player::scores);
    platform::reflect::TypeRegistry::Default().Register<OtherPlayer>();
}

// Runs f and returns the message of the platform exception it throws. A wrong kind is recorded as
// a test failure, but the message is still returned for the caller's own comparison. When nothing
// is thrown, the result is "<no failure>", which matches none of the expected messages. Exceptions
// of other types pass through.
template <typename F>
std::string FailureOf(F&& f, platform::ErrorKind kind) {
    try {
        f();
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.Kind(), kind) << e.Message();
        return e.Message();
    }
    return "<no failure>";
}

TEST(Expose, ComparesNumbersAsDecimals) {
    const Expose three = Expose::FromObject(3);
    EXPECT_TRUE(three == Value(3.0));
    EXPECT_TRUE(three == Value(3.0f));
    EXPECT_FALSE(Value(3) > three);
    EXPECT_FALSE(Value(3) < three);
    EXPECT_TRUE(Value(3) >= three);
    EXPECT_TRUE(Value(3) <= three);
    const Expose seven = Expose::FromObject(int64_t{7});
    EXPECT_FALSE(seven <= Value(5));
    EXPECT_TRUE(seven >= Value(5));
    // An int64 is compared with a double without losing the fraction: 7 is above 6.5.
    EXPECT_TRUE(seven > Expose::FromObject(6.5));
    EXPECT_TRUE(Expose::FromObject(0.1f) == Value(0.1));  // both read as the decimal 0.1

    EXPECT_EQ(Expose::Compare(Value(), Value()), 0);
    // Null equals null and sorts below a value, and the result changes sign when the sides are
    // swapped. Null is not the same as zero, as the check on FromObject(0) below shows.
    EXPECT_EQ(Expose::Compare(Value(), Value(1)), -1);
    EXPECT_EQ(Expose::Compare(Value(1), Value()), 1);
    EXPECT_EQ(Expose::Compare(Value(std::string("a")), Value(std::string("b"))), -1);
    EXPECT_TRUE(Expose() == Expose());
    EXPECT_FALSE(Expose() == Expose::FromObject(0));
    EXPECT_TRUE(Expose::FromObject(std::string("a")) == Value(std::string("a")));
}

TEST(Expose, AddsNumbersAndTexts) {
    // One text operand is enough to turn addition into joining, and operand order is kept: "a" + 1
    // gives "a1", while 1 + "b" gives "1b".
    EXPECT_EQ((Expose::FromObject(std::string("a")) + Value(1)).ToString(), "a1");
    EXPECT_EQ((Value(1) + Expose::FromObject(std::string("b"))).ToString(), "1b");
    const Expose sum = Expose::FromObject(1) + Value(2);
    // Adding two ints gives a Decimal rather than an int, so code that reads the sum's variant
    // directly must expect that type.
    EXPECT_TRUE(std::holds_alternative<Expose::Decimal>(sum.value));
    EXPECT_EQ(sum.ToString(), "3");
    // In binary doubles 0.1 + 0.2 prints as 0.30000000000000004; the exact "0.3" shows that the
    // operands became decimals before the addition.
    EXPECT_EQ((Expose::FromObject(0.1) + Value(0.2)).ToString(), "0.3");
    EXPECT_EQ((Expose::FromObject(5) - Value(7.5)).ToString(), "-2.5");
    // Subtraction has no meaning for text and yields a null wrapper instead of throwing. Adding
    // null to text leaves the text as it was.
    EXPECT_EQ((Expose::FromObject(std::string("a")) - Value(1)).ToString(), "null");
    EXPECT_EQ((Expose::FromObject(std::string("a")) + Value()).ToString(), "a");

    struct Case {
        Expose::Operation op;
        Value left, right;
        std::string result;
    };
    using Op = Expose::Operation;
    // Some rows pin less obvious rules. The remainder takes the sign of the left side, so -7 % 3
    // is -1. A shift count wraps at 32 bits, so 33 acts as 1 and 1 << 33 gives 2. A right shift
    // keeps the sign. Division by zero, a unary operator and bit operations on a fraction give
    // null, not an exception.
    for (const Case& c : std::vector<Case>{
             {Op::op_Equality, 2, 2.0, "True"},
             {Op::op_LessThanOrEqual, 3, 2, "False"},
             {Op::op_BitwiseAnd, 6, 3, "2"},
             {Op::op_BitwiseOr, 6, 3, "7"},
             {Op::op_ExclusiveOr, 6, 3, "5"},
             {Op::op_Multiply, 1.5, 4, "6"},
             {Op::op_Division, 1, 4, "0.25"},
             {Op::op_Modulus, -7, 3, "-1"},
             {Op::op_LeftShift, 1, 33, "2"},
             {Op::op_RightShift, -8, 1, "-4"},
             {Op::op_Division, 1, 0, "null"},
             {Op::op_UnaryNegation, 1, 0, "null"},
             {Op::op_BitwiseAnd, 1.5, 1, "null"},
         })
        EXPECT_EQ(Expose::DoOperation(Expose::FromObject(c.left), c.right, c.op).ToString(), c.result)
            << static_cast<int>(c.op);
}

TEST(Expose, CastsOnlyNumbers) {
    // The message holds the value's text, its type in brackets and the target type; a null value
    // is reported as type Object.
    EXPECT_EQ(FailureOf([] { Expose::ToDecimal(Value(std::string("abc"))); }, platform::ErrorKind::InvalidCast),
              "abc (String) can not cast to Decimal.");
    EXPECT_EQ(FailureOf([] { Expose::ToInt(Value()); }, platform::ErrorKind::InvalidCast),
              "null (Object) can not cast to Int32.");
    EXPECT_EQ(Expose::ToInt(Value(int64_t{-12})), -12);
}

TEST(Expose, ReadsAndWritesRegisteredFields) {
    RegisterPlayers();
    // The wrapper shares this object, so the writes made through it below can be checked directly
    // on player.
    auto player = std::make_shared<Player>();
    Expose wrapper = Expose::FromObject(Value(platform::reflect::AnyObject::From(player)));
    EXPECT_EQ(wrapper.Type, &platform::reflect::TypeRegistry::Default().Get<Player>());
    EXPECT_TRUE(wrapper.Get("level") == Value(7));
    EXPECT_EQ(wrapper["name"].ToString(), "Ann");
    // Set converts a number to the field's own type: the double 9.0 goes into an int32_t, and the
    // int 2 into a float.
    wrapper.Set("level", Value(9.0));
    wrapper.Set("name", Value(std::string("Bo")));
    wrapper.Set("speed", Value(2));
    EXPECT_EQ(player->level, 9);
    EXPECT_EQ(player->name, "Bo");
    EXPECT_EQ(player->speed, 2.0f);
    EXPECT_EQ((wrapper.Get("level") + Value(1)).ToString(), "10");

    // An unknown name, a registered field of a type the wrapper can't hold (the scores vector) and
    // a value that can't be converted end in the same error. It names the type by its simple name.
    EXPECT_EQ(FailureOf([&] { wrapper.Get("missing"); }, platform::ErrorKind::MissingMember),
              "Member 'Player.missing' not found.");
    EXPECT_EQ(FailureOf([&] { wrapper.Get("scores"); }, platform::ErrorKind::MissingMember),
              "Member 'Player.scores' not found.");
    EXPECT_EQ(FailureOf([&] { wrapper.Set("level", Value(std::string("x"))); }, platform::ErrorKind::MissingMember),
              "Member 'Player.level' not found.");
    EXPECT_EQ(player->level, 9);
    EXPECT_EQ(FailureOf([&] { wrapper.Call("Jump", {Value(1)}); }, platform::ErrorKind::MissingMember),
              "Member 'Player.Jump' not found.");

    // As returns the very object that was wrapped. A null wrapper gives a null pointer, while a
    // wrong type or a plain number throws.
    EXPECT_EQ(wrapper.As<Player>(), player);
    EXPECT_EQ(Expose().As<Player>(), nullptr);
    EXPECT_THROW(wrapper.As<OtherPlayer>(), platform::InvalidCastException);
    EXPECT_THROW(Expose::FromObject(3).As<Player>(), platform::InvalidCastException);

    // Construction through the factory; a type wrapper has no instance fields.
    const Expose type = Expose::FromType(wrapper.Type);
    EXPECT_EQ(type.ToString(), "Tessary.Tests.Expose+Player");
    const Expose made = type.New();
    // The new object has the default level 7, not the 9 written to player above.
    EXPECT_TRUE(made.Get("level") == Value(7));
    // A missing constructor is reported with the full type name and the argument types, unlike the
    // field errors, which use the simple name.
    EXPECT_EQ(FailureOf([&] { type.New({Value(1), Value(std::string("a"))}); }, platform::ErrorKind::MissingMember),
              "Member 'Tessary.Tests.Expose+Player..ctor(Int32, String)' not found.");
    EXPECT_EQ(FailureOf([&] { type.Get("level"); }, platform::ErrorKind::MissingMember),
              "Member 'Player.level' not found.");
    EXPECT_EQ(Expose::FromType(nullptr).ToString(), "null");
}

TEST(Expose, FindsTypesByFullOrUniqueSimpleName) {
    RegisterPlayers();
    const auto& registry = platform::reflect::TypeRegistry::Default();
    EXPECT_EQ(Expose::GetType("Tessary.Tests.Expose+Player"), &registry.Get<Player>());
    EXPECT_EQ(Expose::GetType("Other.Player, Other"), &registry.Get<OtherPlayer>());
    // An unknown name gives a null pointer, but a simple name shared by two types throws, so
    // callers must handle both outcomes.
    EXPECT_EQ(Expose::GetType("Nowhere.Type"), nullptr);
    EXPECT_EQ(FailureOf([] { Expose::GetType("Player"); }, platform::ErrorKind::Generic),
              "Type 'Player' is ambigous. Use full name or assembly qualified name.");

    EXPECT_EQ(FailureOf([] { Expose::GetType(std::vector<const platform::reflect::TypeInfo*>{}); },
                        platform::ErrorKind::InvalidArgument),
              "Requires one or more Type objects (Parameter 'genericTypes')");
    // A list of one type returns that type unchanged. With two, the first would have to be a
    // generic definition, which Player is not.
    EXPECT_EQ(Expose::GetType(std::vector{&registry.Get<Player>()}), &registry.Get<Player>());
    EXPECT_EQ(FailureOf([&] { Expose::GetType(std::vector{&registry.Get<Player>(), &registry.Get<OtherPlayer>()}); },
                        platform::ErrorKind::InvalidArgument),
              "Missing generic type definition (Parameter 'genericTypes')");
}

}  // namespace
