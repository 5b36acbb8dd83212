/*
 * Checks a registry that maps C++ types to names, bases, factories and marks. The small hierarchy
 * below carries its names as static members, and RegisterTypes fills a new registry with it before
 * each test, in an order that the iteration test depends on. The tests then look types up by text
 * or C++ type, ask about assignability, create objects through the registry and view them as other
 * types. TypeInfo results are compared by address, so a registered type has one identity within
 * its registry.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/reflect/TypeRegistry.h"

using namespace platform;
using namespace platform::reflect;

namespace {

// The two static strings are what the registry reads. Derived types inherit them, so a type that
// doesn't declare its own would answer with its base's name.
struct IModule {
    static constexpr std::string_view kTypeName = "Vantor.Core.IModule";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    virtual ~IModule() = default;
    virtual int Id() const = 0;
};
// Inherits virtually so that Clock, which reaches IModule through both Module and IClock, holds
// one IModule. With plain inheritance the conversion to IModule would be ambiguous and Id would
// stay abstract on the IClock side.
struct IClock : virtual IModule {
    static constexpr std::string_view kTypeName = "Vantor.Core.IClock";
    static constexpr std::string_view kModuleName = "Vantor.Core";
};
struct IOther : virtual IModule {
    static constexpr std::string_view kTypeName = "Vantor.Core.IOther";
    static constexpr std::string_view kModuleName = "Vantor.Core";
};
struct Module : virtual IModule {
    static constexpr std::string_view kTypeName = "Vantor.Core.Module";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // The value 7 lets the tests see that a call through an interface pointer reaches this
    // override.
    int Id() const override { return 7; }
    int level = 1;
};
struct Config {
    // The registered name differs from the C++ name, so Name() gives ModuleConfig, not Config.
    static constexpr std::string_view kTypeName = "Vantor.Core.ModuleConfig";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    int speed = 0;
};
struct Clock : Module, IClock {
    static constexpr std::string_view kTypeName = "Vantor.Core.Clock";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // Needed beside the constructor below, which would otherwise suppress the implicit default
    // constructor that FastClock and Nameless rely on.
    Clock() = default;
    explicit Clock(const std::shared_ptr<Config>& c) : config(c) {}
    std::shared_ptr<Config> config;
};
struct FastClock : Clock {
    // The plus sign marks a nested type: the short name starts after it, giving FastClock.
    static constexpr std::string_view kTypeName = "Vantor.Core.Clocks+FastClock";
    static constexpr std::string_view kModuleName = "Vantor.Core";
};
// Derives from Module in C++ but declares no base to the registry.
struct Undeclared : Module, IOther {
    static constexpr std::string_view kTypeName = "Game.Undeclared";
    static constexpr std::string_view kModuleName = "Game";
};
// Forgets its own name: it inherits Clock's.
struct Nameless : Clock {};

// Another type under Clock's full name.
struct OtherClock {
    // Same full name as Clock but another module. The module doesn't make a name unique, so
    // registering both must fail.
    static constexpr std::string_view kTypeName = "Vantor.Core.Clock";
    static constexpr std::string_view kModuleName = "Elsewhere";
};

struct Unnamed {};
static_assert(!Named<Unnamed>, "a type without a name has no TypeName");
static_assert(Named<Clock>);
static_assert(TypeNameOf<FastClock> == "Vantor.Core.Clocks+FastClock");

// Registers bases and interfaces ahead of the types that refer to them. Reordering or adding a
// line changes the list expected in IterationFollowsRegistrationOrder and may change which type
// FindFirst returns.
void RegisterTypes(TypeRegistry& r) {
    r.Register<IModule>();
    r.Register<IClock>().Interface<IModule>();
    r.Register<IOther>().Interface<IModule>();
    // Folder carries a value, whose exact type matters when it is read back; Prewarm is a bare
    // flag.
    r.Register<Module>().Interface<IModule>().Mark("Folder", std::optional<std::string>("Configs")).Mark("Prewarm");
    r.Register<Config>();
    r.Register<Clock>()
        .Base<Module>()
        .Interface<IClock>()
        .FactoryWith<std::shared_ptr<Config>>([](const std::shared_ptr<Config>& c) { return std::make_shared<Clock>(c); })
        .Mark("DefaultModule");
    // The mark is present but its value is empty, which overrides the Configs value that would
    // otherwise come from Module.
    r.Register<FastClock>().Base<Clock>().Mark("Folder", std::optional<std::string>());
    // Left without Base or Interface on purpose for the assignability test.
    r.Register<Undeclared>();
}

class Registry : public ::testing::Test {
protected:
    // Each test gets its own registry, so one that clears it or adds to it can't affect the next.
    void SetUp() override { RegisterTypes(registry); }
    TypeRegistry registry;
};

}  // namespace

TEST_F(Registry, NamesAndLookupByNameOrTag) {
    const TypeInfo& fast = registry.Get<FastClock>();
    EXPECT_EQ(fast.FullName(), "Vantor.Core.Clocks+FastClock");
    EXPECT_EQ(fast.ModuleName(), "Vantor.Core");
    EXPECT_EQ(fast.Name(), "FastClock");
    EXPECT_EQ(fast.TypeTag(), "Vantor.Core.Clocks+FastClock, Vantor.Core");
    EXPECT_EQ(registry.Get<Clock>().Name(), "Clock");

    // Lookup uses the text before the first comma, trimmed of spaces. A different module or a
    // version after the comma is ignored, while a shortened name or a missing outer type finds
    // nothing.
    struct Case {
        const char* name;
        const TypeInfo* want;
    } cases[] = {
        {"Vantor.Core.Clocks+FastClock", &fast},
        {"Vantor.Core.Clocks+FastClock, Vantor.Core", &fast},
        {"Vantor.Core.Clocks+FastClock, Other.Module, Version=1.0.0.0", &fast},
        {"  Vantor.Core.Clocks+FastClock ,x", &fast},
        {"Vantor.Core.FastClock", nullptr},
        {"FastClock", nullptr},
        {"", nullptr},
        {"Old.Gone+State, Old", nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(registry.Find(c.name), c.want) << c.name;
    EXPECT_EQ(registry.Find(typeid(Clock)), &registry.Get<Clock>());
    // Searching by C++ type must not fall back to the name, since Nameless inherits Clock's and
    // would wrongly be found as Clock.
    EXPECT_EQ(registry.Find<Nameless>(), nullptr);
}

TEST_F(Registry, IterationFollowsRegistrationOrder) {
    std::vector<std::string> names;
    for (const TypeInfo* t : registry.Types()) names.push_back(t->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"IModule", "IClock", "IOther", "Module", "ModuleConfig", "Clock",
                                               "FastClock", "Undeclared"}));
    const TypeInfo& clock = registry.Get<IClock>();
    // IClock can't be created and Clock comes next in registration order among its implementers,
    // ahead of FastClock.
    const TypeInfo* first = registry.FindFirst(clock, [](const TypeInfo& t) { return t.CanCreate() || t.CanCreateWith<std::shared_ptr<Config>>(); });
    EXPECT_EQ(first, &registry.Get<Clock>());
    const TypeInfo* firstWithoutDefault =
        registry.FindFirst(clock, [](const TypeInfo& t) { return !t.HasMark("DefaultModule", false); });
    // Clock has the mark itself. FastClock merely inherits it, and passing false ignores inherited
    // marks. IClock has no such mark either, so this result also shows that the search skips the
    // base type it was given.
    EXPECT_EQ(firstWithoutDefault, &registry.Get<FastClock>());
}

TEST_F(Registry, AssignabilityThroughDeclaredAndLanguageBases) {
    struct Case {
        const TypeInfo& type;
        const TypeInfo& base;
        bool want;
    } cases[] = {
        {registry.Get<FastClock>(), registry.Get<IModule>(), true},
        {registry.Get<FastClock>(), registry.Get<IClock>(), true},
        {registry.Get<FastClock>(), registry.Get<Module>(), true},
        {registry.Get<Clock>(), registry.Get<FastClock>(), false},
        {registry.Get<Clock>(), registry.Get<IOther>(), false},
        {registry.Get<Config>(), registry.Get<IModule>(), false},
        {registry.Get<Undeclared>(), registry.Get<Module>(), true},  // not declared, a C++ base
        {registry.Get<Undeclared>(), registry.Get<IOther>(), true},
        {registry.Get<Undeclared>(), registry.Get<IClock>(), false},
        {registry.Get<Clock>(), registry.Get<Clock>(), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(registry.IsAssignableTo(c.type, c.base), c.want) << c.type.FullName() << " -> " << c.base.FullName();
}

TEST_F(Registry, FactoriesAndTypedViews) {
    // Through a virtual base: the view must be the real sub-object.
    auto module = registry.Create<IModule>(registry.Get<FastClock>());
    ASSERT_TRUE(module);
    EXPECT_EQ(module->Id(), 7);
    // The created object is a complete FastClock, not just something with the right interface.
    EXPECT_TRUE(dynamic_cast<FastClock*>(module.get()));
    auto clock = registry.Create<IClock>(registry.Get<Undeclared>());
    EXPECT_EQ(clock, nullptr);  // Undeclared is no IClock
    auto other = registry.Create<IOther>(registry.Get<Undeclared>());
    ASSERT_TRUE(other);
    EXPECT_EQ(other->Id(), 7);

    EXPECT_FALSE(registry.Get<IModule>().CanCreate());  // abstract
    // Creation by an abstract type or an unknown name gives an empty result and doesn't throw.
    EXPECT_FALSE(registry.Create(registry.Get<IModule>()));
    EXPECT_FALSE(registry.Create("No.Such.Type"));

    auto config = std::make_shared<Config>();
    const TypeInfo& clockType = registry.Get<Clock>();
    ASSERT_TRUE(clockType.CanCreateWith<std::shared_ptr<Config>>());
    auto made = clockType.CreateWith(config).As<Clock>();
    ASSERT_TRUE(made);
    // The factory receives the caller's shared pointer, so both refer to the same Config.
    EXPECT_EQ(made->config, config);
    EXPECT_FALSE(clockType.CreateWith(5));                       // no factory taking an int
    EXPECT_FALSE(registry.Get<FastClock>().CanCreateWith<std::shared_ptr<Config>>());  // factories are not inherited

    // The pointer's static type is IModule, but the wrapper must record the runtime type,
    // FastClock. That is what makes the view as Module below possible.
    AnyObject any = AnyObject::From(std::shared_ptr<IModule>(module), registry);
    EXPECT_EQ(any.Type(), &registry.Get<FastClock>());
    EXPECT_EQ(any.As<Module>()->level, 1);
    EXPECT_EQ(any.As<Config>(), nullptr);
}

TEST_F(Registry, MarksWithAndWithoutInheritance) {
    const TypeInfo& module = registry.Get<Module>();
    const TypeInfo& clock = registry.Get<Clock>();
    const TypeInfo& fast = registry.Get<FastClock>();
    using Folder = std::optional<std::string>;

    EXPECT_EQ(*clock.GetMark<Folder>("Folder"), Folder("Configs"));  // inherited from Module
    // A null pointer means the mark isn't there. An empty optional behind a valid pointer means it
    // is there without a value, as with FastClock below.
    EXPECT_EQ(clock.GetMark<Folder>("Folder", false), nullptr);
    // FastClock is marked with no folder: distinct from unmarked.
    ASSERT_NE(fast.GetMark<Folder>("Folder"), nullptr);
    EXPECT_EQ(*fast.GetMark<Folder>("Folder"), std::nullopt);
    EXPECT_TRUE(fast.HasMark("Prewarm"));
    EXPECT_TRUE(module.HasMark("Prewarm", false));
    EXPECT_FALSE(registry.Get<IClock>().HasMark("Prewarm"));  // interfaces pass on no marks
    EXPECT_FALSE(registry.Get<Undeclared>().HasMark("Prewarm"));
    EXPECT_TRUE(fast.HasMark("DefaultModule"));
    EXPECT_FALSE(fast.HasMark("DefaultModule", false));
    EXPECT_EQ(clock.GetMark<int>("Folder"), nullptr);  // wrong value type
}

TEST_F(Registry, RegistrationErrorsAndRepeats) {
    size_t count = registry.Count();
    // Registering a type again is allowed but returns a builder whose calls have no effect, so the
    // first registration stands.
    auto again = registry.Register<Clock>();
    EXPECT_FALSE(again.IsNew());
    again.Mark("Added");
    EXPECT_FALSE(registry.Get<Clock>().HasMark("Added"));
    EXPECT_EQ(registry.Count(), count);

    EXPECT_THROW(registry.Register<OtherClock>(), InvalidOperationException);

    TypeRegistry fresh;
    fresh.Register<Module>();
    // This Clock declares fewer relations than the one in RegisterTypes; only its name matters for
    // the clash.
    fresh.Register<Clock>().Base<Module>();
    // Nameless has Clock's name through inheritance: a clash, never a silent alias.
    EXPECT_THROW(fresh.Register<Nameless>(), InvalidOperationException);

    registry.Clear();
    EXPECT_EQ(registry.Count(), 0u);
    EXPECT_EQ(registry.Find("Vantor.Core.Clock"), nullptr);
    // After clearing, Get throws for an unregistered type where Find returns null.
    EXPECT_THROW(registry.Get<Clock>(), InvalidOperationException);
}
