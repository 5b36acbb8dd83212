// The dynamic wrapper's calls, indexers, constructors, enumeration and generic types over members
// that the type registry describes.
#include <gtest/gtest.h>

#include <map>

#include "assets/misc/Expose.h"
#include "platform/base/Errors.h"
#include "platform/json/RecordBuilder.h"
#include "platform/reflect/SystemTypes.h"

using vantor::utils::Expose;
using Value = Expose::Value;
using platform::reflect::AnyObject;
using platform::reflect::TypeRegistry;

namespace {

// Base of the wrapped test type. Describe is registered only for this type, so calling it through
// a Bag proves that inherited methods are found.
struct Shape {
    static constexpr std::string_view kTypeName = "Tessary.Tests.ExposeCalls+Shape";
    static constexpr std::string_view kModuleName = "Tessary.Tests";
    virtual ~Shape() = default;
    std::string Describe() const { return "shape"; }
};

// The object that most tests wrap. Its members cover different lookup routes: overloads chosen by
// argument type, a method that throws, generic instances, static methods that take the object
// first, operators and an indexer over slots.
struct Bag : Shape {
    static constexpr std::string_view kTypeName = "Tessary.Tests.ExposeCalls+Bag";
    static constexpr std::string_view kModuleName = "Tessary.Tests";
    Bag() = default;
    Bag(int32_t start, std::string label) : count(start), name(std::move(label)) {}
    int32_t count = 0;
    std::string name = "bag";
    std::map<std::string, int32_t> slots;

    int32_t Add(int32_t n) { return count += n; }
    std::string Add(std::string text) { return name += text; }
    void Throw() { throw platform::InvalidOperationException("boom"); }
    // Takes the base type, so passing a Bag succeeds only if the call accepts a derived object for
    // a base parameter.
    bool Holds(std::shared_ptr<Shape> other) { return other != nullptr; }
    // Only the int32_t and std::string instances are registered. A call with another type must
    // fail as a missing member and never reach this general form.
    template <typename T>
    std::string Kind() { return "other"; }
    static int32_t Twice(std::shared_ptr<Bag> bag) { return bag->count * 2; }
    static std::shared_ptr<Bag> op_Addition(std::shared_ptr<Bag> a, int32_t n) {
        return std::make_shared<Bag>(a->count + n, a->name);
    }
    // The factor of ten sets this apart from a plain comparison: 30 against 3 is false here,
    // though 30 is the larger number. A test can thus tell which of the two was used.
    static bool op_GreaterThan(std::shared_ptr<Bag> a, int32_t n) { return a->count > n * 10; }
};
template <>
std::string Bag::Kind<int32_t>() { return "int"; }
template <>
std::string Bag::Kind<std::string>() { return "text"; }

// A closed generic type is a separate struct here. The link to its open definition is made at
// registration by ClosedOver, not by the C++ type.
struct BoxOfInt {
    static constexpr std::string_view kTypeName = "Tessary.Tests.ExposeCalls+Box`1[System.Int32]";
    static constexpr std::string_view kModuleName = "Tessary.Tests";
    int32_t item = 0;
};
struct BoxOfText {
    static constexpr std::string_view kTypeName = "Tessary.Tests.ExposeCalls+Box`1[System.String]";
    static constexpr std::string_view kModuleName = "Tessary.Tests";
};

int32_t Doubled(std::shared_ptr<Shape> shape) { return shape ? 2 : 0; }

void RegisterCalls() {
    auto& registry = TypeRegistry::Default();
    // The default registry is shared by all tests in the process and each test calls this function
    // first. Finding Bag stands for the whole set, so new types belong below this line and are
    // registered once.
    if (registry.IsRegistered<Bag>()) return;
    platform::reflect::RegisterSystemTypes(registry);
    // Shape comes before Bag, which names it as its base.
    registry.Register<Shape>().Method("Describe", &Shape::Describe);
    // The casts on Add are needed because the name alone is ambiguous between the two overloads.
    // The same registration also adds the constructor, the operators, the indexer and the element
    // list that the tests reach by name or by argument types.
    platform::json::RegisterRecord<Bag>(registry)
        .Base<Shape>()
        .Field("count", &Bag::count)
        .Field("name", &Bag::name)
        .Type()
        .Constructor<int32_t, std::string>()
        .Method("Add", static_cast<int32_t (Bag::*)(int32_t)>(&Bag::Add))
        .Method("Add", static_cast<std::string (Bag::*)(std::string)>(&Bag::Add))
        .Method("Throw", &Bag::Throw)
        .Method("Holds", &Bag::Holds)
        .GenericMethod<int32_t>("Kind", &Bag::Kind<int32_t>)
        .GenericMethod<std::string>("Kind", &Bag::Kind<std::string>)
        .StaticMethod("Twice", &Bag::Twice)
        .StaticMethod("op_Addition", &Bag::op_Addition)
        .StaticMethod("op_GreaterThan", &Bag::op_GreaterThan)
        .Indexer<std::string, int32_t>(
            [](Bag& bag, const std::string& key) {
                auto it = bag.slots.find(key);
                // Throwing keeps a read from creating a slot, which operator[] on the map would
                // do. Get by name turns this failure into a missing member.
                if (it == bag.slots.end()) throw platform::KeyNotFoundException("no slot " + key);
                return it->second;
            },
            [](Bag& bag, const std::string& key, const int32_t& value) { bag.slots[key] = value; })
        .Elements<int32_t>([](Bag& bag) {
            std::vector<int32_t> out;
            // The map iterates in key order, so the elements come out sorted by slot name and not
            // by time of insertion.
            for (auto& [key, value] : bag.slots) out.push_back(value);
            return out;
        });
    // The open definition with its one type parameter is registered before the closed types that
    // refer to it by name.
    registry.RegisterGenericDefinition("Tessary.Tests.ExposeCalls+Box`1", "Tessary.Tests", 1);
    registry.Register<BoxOfInt>().ClosedOver<int32_t>("Tessary.Tests.ExposeCalls+Box`1");
    registry.Register<BoxOfText>().ClosedOver<std::string>("Tessary.Tests.ExposeCalls+Box`1");
}

// Runs f and returns the message of the platform exception it throws. Exceptions of other types
// pass through to the test. If nothing is thrown, the placeholder text differs from the expected
// message, so the comparison at the caller fails.
template <typename F>
std::string FailureOf(F&& f, platform::ErrorKind kind) {
    try {
        f();
    } catch (const platform::Exception& e) {
        // A wrong kind is recorded without stopping, so the caller still compares the message.
        EXPECT_EQ(e.Kind(), kind) << e.Message();
        return e.Message();
    }
    return "<no failure>";
}

// The wrapper shares ownership of the bag, so a test can check through its own pointer what a call
// changed.
Expose Wrap(const std::shared_ptr<Bag>& bag) { return Expose::FromObject(Value(AnyObject::From(bag))); }

TEST(ExposeCalls, CallsMethodsByArgumentTypesAndReportsWhatIsMissing) {
    RegisterCalls();
    auto bag = std::make_shared<Bag>();
    Expose w = Wrap(bag);
    EXPECT_TRUE(w.Call("Add", {Value(5)}) == Value(5));
    EXPECT_EQ(w.Call("Add", {Value(std::string("!"))}).ToString(), "bag!");
    // The call worked on the bag itself and not on a copy. This count of 5 is also what Twice
    // doubles to 10 further down.
    EXPECT_EQ(bag->count, 5);
    EXPECT_EQ(w.Call("Describe").ToString(), "shape");  // inherited
    EXPECT_TRUE(w.Call("Holds", {Value(AnyObject::From(std::make_shared<Bag>()))}) == Value(true));
    // A static method taking the wrapped object first.
    EXPECT_TRUE(w.Call("Twice") == Value(10));
    // A failure inside the call reaches the caller.
    EXPECT_THROW(w.Call("Throw"), platform::InvalidOperationException);
    // No overload takes a double; a missing name; too few arguments.
    EXPECT_EQ(FailureOf([&] { w.Call("Add", {Value(1.5)}); }, platform::ErrorKind::MissingMember),
              "Member 'Bag.Add' not found.");
    EXPECT_EQ(FailureOf([&] { w.Call("Jump"); }, platform::ErrorKind::MissingMember), "Member 'Bag.Jump' not found.");
    // A wrong number of arguments is a different failure from a wrong type: here it is an argument
    // error, while the double above gave a missing member.
    EXPECT_THROW(w.Call("Add"), platform::ArgumentException);
    // A type wrapper sees static members only.
    const Expose type = Expose::FromType(w.Type);
    // There is no wrapped object to put first, so the bag is passed explicitly.
    EXPECT_TRUE(type.Call("Twice", {Value(AnyObject::From(bag))}) == Value(10));
    EXPECT_THROW(type.Call("Add", {Value(1)}), platform::MissingMemberException);

    // Generic calls pick the instance closed over the type arguments.
    EXPECT_EQ(w.Call<int32_t>("Kind").ToString(), "int");
    EXPECT_EQ(w.Call<std::string>("Kind").ToString(), "text");
    EXPECT_THROW(w.Call<double>("Kind"), platform::MissingMemberException);
}

TEST(ExposeCalls, IndexersEnumerationAndConstructors) {
    RegisterCalls();
    auto bag = std::make_shared<Bag>();
    Expose w = Wrap(bag);
    // Set through an existing indexer stores the value and returns normally.
    w.Set(std::vector<Value>{Value(std::string("gold"))}, Value(3));
    EXPECT_EQ(bag->slots.at("gold"), 3);
    EXPECT_TRUE(w[std::vector<Value>{Value(std::string("gold"))}] == Value(3));
    // By member name: the field first, then the indexer with the name as its index.
    w.Set("silver", Value(4));
    EXPECT_TRUE(w.Get("silver") == Value(4));
    EXPECT_TRUE(w.Get("count") == Value(0));
    // Neither a field nor a slot has this name.
    EXPECT_EQ(FailureOf([&] { w.Get("copper"); }, platform::ErrorKind::MissingMember), "Member 'Bag.copper' not found.");
    // The indexer takes a string, so an integer index matches none. The message then names Indexer
    // in place of a member.
    EXPECT_EQ(FailureOf([&] { w.Get(std::vector<Value>{Value(1)}); }, platform::ErrorKind::MissingMember),
              "Member 'Bag.Indexer' not found.");
    EXPECT_THROW(w.Set(std::vector<Value>{Value(std::string("x"))}, Value(std::string("no"))), platform::ArgumentException);
    // The setter would create the slot as soon as it ran, so its absence shows that the value was
    // rejected beforehand.
    EXPECT_FALSE(bag->slots.contains("x"));

    std::vector<std::string> seen;
    for (const Expose& element : w.GetEnumerator()) seen.push_back(element.ToString());
    // Gold sorts before silver, hence 3 and then 4.
    EXPECT_EQ(seen, (std::vector<std::string>{"3", "4"}));
    // A value without an element list yields an empty enumeration and no failure.
    EXPECT_TRUE(Expose::FromObject(3).GetEnumerator().empty());

    const Expose made = Expose::FromType(w.Type).New({Value(7), Value(std::string("sack"))});
    EXPECT_EQ(made.As<Bag>()->count, 7);
    EXPECT_EQ(made.As<Bag>()->name, "sack");
    // The arguments are in the wrong order for the only constructor that takes two. The message
    // lists the argument types as passed and, unlike the member messages, uses the full type name.
    EXPECT_EQ(FailureOf([&] { Expose::FromType(w.Type).New({Value(std::string("sack")), Value(7)}); },
                        platform::ErrorKind::MissingMember),
              "Member 'Tessary.Tests.ExposeCalls+Bag..ctor(String, Int32)' not found.");
}

TEST(ExposeCalls, OperatorsOfTheTypeComeBeforeTheDecimalForms) {
    RegisterCalls();
    Expose w = Wrap(std::make_shared<Bag>(30, "a"));
    const Expose sum = w + Value(5);
    // A result from the decimal form would not be a Bag, so the test stops here before the pointer
    // is used.
    ASSERT_NE(sum.As<Bag>(), nullptr);
    EXPECT_EQ(sum.As<Bag>()->count, 35);
    EXPECT_TRUE(w > Value(2));   // 30 > 20 by the type's own operator
    EXPECT_FALSE(w > Value(3));  // 30 > 30 is false
    // The addition above returned a new Bag and left the wrapped one at 30, so this gives 31.
    EXPECT_EQ(Expose::DoOperation(w, Value(1), Expose::Operation::op_Addition).As<Bag>()->count, 31);
}

TEST(ExposeCalls, GenericTypesAndTypeTests) {
    RegisterCalls();
    const auto& registry = TypeRegistry::Default();
    const auto* box = Expose::GetType("Tessary.Tests.ExposeCalls+Box`1");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->IsGenericDefinition());
    // A closed type can be asked for by type objects or by names, and either way the answer is the
    // struct registered for that combination.
    EXPECT_EQ(Expose::GetType(std::vector{box, &registry.Get<int32_t>()}), &registry.Get<BoxOfInt>());
    EXPECT_EQ(Expose::GetType(std::vector<std::string>{"Tessary.Tests.ExposeCalls+Box`1", "System.String"}),
              &registry.Get<BoxOfText>());
    EXPECT_EQ(Expose::FromType(box, {&registry.Get<int32_t>()}).New().As<BoxOfInt>()->item, 0);
    // The open definition alone has one parameter left to fill, so it cannot be closed.
    EXPECT_EQ(FailureOf([&] { Expose::GetType(std::vector{box}); }, platform::ErrorKind::InvalidArgument),
              "Missing generic type parameter (Parameter 'genericTypes')");
    // No box over double was registered, and a closed type is not made up on demand.
    EXPECT_THROW(Expose::GetType(std::vector{box, &registry.Get<double>()}), platform::ArgumentException);
    EXPECT_EQ(Expose::ToBaseClass(&registry.Get<BoxOfInt>()), &registry.Get<BoxOfInt>());

    // A closed type counts as its open definition and a derived type as its base, but not the
    // other way round. A null target accepts any type, as the last of these checks shows.
    EXPECT_TRUE(Expose::Is(&registry.Get<BoxOfInt>(), box));
    EXPECT_TRUE(Expose::Is(&registry.Get<Bag>(), &registry.Get<Shape>()));
    EXPECT_FALSE(Expose::Is(&registry.Get<Shape>(), &registry.Get<Bag>()));
    EXPECT_TRUE(Expose::Is(&registry.Get<Shape>(), nullptr));
    const std::vector<platform::reflect::ParameterInfo> intThenText{{typeid(int32_t), false}, {typeid(std::string), false}};
    EXPECT_TRUE(Expose::IsInvokable(intThenText, {Value(1)}));  // counts are not compared
    // Types must match without conversion: a 64-bit integer is refused for a 32-bit parameter, and
    // so is an empty value.
    EXPECT_FALSE(Expose::IsInvokable(intThenText, {Value(int64_t{1})}));
    EXPECT_FALSE(Expose::IsInvokable(intThenText, {Value()}));
}

TEST(ExposeCalls, ExtensionFunctionsFromTheTable) {
    RegisterCalls();
    const auto& registry = TypeRegistry::Default();
    // The extension table is static and outlives a test. Clearing it first guards against
    // leftovers, and clearing it at the end keeps Doubled out of other tests.
    Expose::ClearExtensionMethods();
    Expose w = Wrap(std::make_shared<Bag>());
    EXPECT_THROW(w.Call("Doubled"), platform::MissingMemberException);
    // Shape has one registered method, Describe, so front() is its record. It is copied by value,
    // and the changes below do not touch the registry.
    platform::reflect::MethodInfo doubled = registry.Get<Shape>().OwnMethods().front();  // a template to fill
    doubled.name = "Doubled";
    doubled.parameters = {{typeid(Shape), true}};
    doubled.result = {typeid(int32_t), false};
    // Doubled is a free function, so the instance pointer is ignored and the shape arrives as the
    // first argument.
    doubled.invoke = [](void*, std::span<std::any> args) -> std::any {
        return Doubled(std::any_cast<AnyObject&>(args[0]).As<Shape>());
    };
    Expose::AddExtensionMethod(registry.Get<Shape>(), doubled);
    EXPECT_TRUE(w.Call("Doubled") == Value(2));  // a Bag Is a Shape
    // An integer is not a Shape, so the extension is not found for it.
    EXPECT_THROW(Expose::FromObject(3).Call("Doubled"), platform::MissingMemberException);
    Expose::ClearExtensionMethods();
}

}  // namespace
