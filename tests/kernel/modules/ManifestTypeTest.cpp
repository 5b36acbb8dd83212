// What a manifest may name: only registered module classes are made; a registered class that is no
// module and a name nobody registered give nothing.
#include <gtest/gtest.h>

#include "kernel/modules/KernelTypes.h"
#include "kernel/modules/Module.h"
#include "kernel/modules/ModuleLink.h"
#include "kernel/modules/RuntimeModuleFactory.h"
#include "kernel/modules/SerializedType.h"
#include "platform/base/Log.h"
#include "platform/reflect/TypeBuilder.h"

namespace vantor::core {
namespace {

struct IManifested : virtual IModule {
    static constexpr std::string_view kTypeName = "Game.IManifested";
    static constexpr std::string_view kModuleName = "Game";
};
struct Manifested : Module, IManifested {
    static constexpr std::string_view kTypeName = "Game.Manifested";
    static constexpr std::string_view kModuleName = "Game";
};
// A registered data class: a manifest naming it must not get a module.
struct NotAModule {
    static constexpr std::string_view kTypeName = "Game.NotAModule";
    static constexpr std::string_view kModuleName = "Game";
    int value = 0;
};

TEST(ManifestTypeTest, OnlyRegisteredModuleClassesAreMade) {
    platform::ScopedLogCapture log;
    // A registry of its own, so the known types are just the kernel's and the three registered
    // below, whatever other tests put into the default one.
    platform::reflect::TypeRegistry registry;
    RegisterKernelTypes(registry);
    registry.Register<IManifested>().Interface<IModule>();
    registry.Register<Manifested>().Base<Module>().Interface<IManifested>();
    registry.Register<NotAModule>();
    RuntimeModuleFactory factory(registry);

    // The text is the type name, a comma and the module name, matching kTypeName and kModuleName
    // of the registered class.
    const SerializedType module("Game.Manifested, Game", &registry);
    const SerializedType iface("Game.IManifested, Game", &registry);
    const SerializedType data("Game.NotAModule, Game", &registry);
    // Well formed, but nobody registered it, so it stays undefined instead of being looked up
    // anywhere else.
    const SerializedType foreign("System.Diagnostics.Process, System", &registry);
    ASSERT_TRUE(module.IsDefined());
    ASSERT_TRUE(data.IsDefined());
    EXPECT_FALSE(foreign.IsDefined());

    // The arguments are implementation, interface, template link and config link; the last two are
    // absent here.
    auto made = factory.CreateModuleNow(ModuleLink(module.Type(), iface.Type(), nullptr, nullptr));
    EXPECT_NE(dynamic_cast<Manifested*>(made.get()), nullptr);
    EXPECT_EQ(log->Count(platform::LogLevel::Exception), 0u);

    struct Case {
        const char* what;
        ModuleLink link;
        // Number of logged exceptions expected: 1 when a known class is refused, 0 when there is
        // no type to refuse. Both cases give null.
        size_t exceptions;
    };
    const Case cases[] = {
        {"a registered class that is no module", ModuleLink(data.Type(), iface.Type(), nullptr, nullptr), 1},
        {"a name nobody registered", ModuleLink(foreign.Type(), foreign.Type(), nullptr, nullptr), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The capture collects over the whole test, so each case starts from an empty log to get
        // its own count.
        log->Clear();
        EXPECT_EQ(factory.CreateModuleNow(c.link), nullptr);
        EXPECT_EQ(log->Count(platform::LogLevel::Exception), c.exceptions);
    }
    // Repeats the refused case alone to check that the message names the offending class.
    log->Clear();
    factory.CreateModuleNow(ModuleLink(data.Type(), iface.Type(), nullptr, nullptr));
    const auto messages = log->Messages(platform::LogLevel::Exception);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("Game.NotAModule is not a module"), std::string::npos) << messages[0];
}

}  // namespace
}  // namespace vantor::core
