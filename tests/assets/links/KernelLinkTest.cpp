/*
 * Checks that asset links work where the kernel expects its own link interfaces. A config link is
 * loaded through the kernel's interface and must share its promise with the asset side, an event
 * link must reach its preloaded event, and module links must compare their template links by path.
 */
#include <gtest/gtest.h>

#include "AssetLayerFixture.h"
#include "assets/links/BehaviourModuleAssetLink.h"
#include "assets/links/GlobalEventAssetLink.h"
#include "assets/links/ModuleConfigAssetLink.h"
#include "kernel/modules/KernelTypes.h"
#include "kernel/modules/ModuleLink.h"

using namespace vantor::core;
using namespace linktest;

namespace {

// Adds one config and one event under the label Module, which the event case preloads.
struct KernelLinks : AssetLayerFixture {
    KernelLinks() {
        RegisterKernelTypes(registry);
        Add("Configs/Sound", platform::AssetKind::DataAsset, R"({"enableDebugLog": true})", {"Module"},
            "Vantor.Core.ModuleConfig");
        Add("Events/Won", platform::AssetKind::DataAsset, "{}", {"Module"}, "Vantor.Core.GlobalEvent");
    }
};

TEST_F(KernelLinks, ConfigLinksAnswerTheKernel) {
    Assets();
    auto link = Link::Create<ModuleConfigAssetLink>("Configs/Sound");
    // The same object seen through the kernel's interface, not a copy.
    std::shared_ptr<ModuleConfigLink> kernelSide = link;
    EXPECT_FALSE(kernelSide->IsEmpty());
    EXPECT_EQ(kernelSide->GetPath(), "Configs/Sound");
    auto pending = kernelSide->Load();
    EXPECT_EQ(pending, link->Load());  // one load promise for both sides
    Frame();
    ASSERT_TRUE(ResultOf(pending));
    EXPECT_TRUE(ResultOf(pending)->enableDebugLog);
    EXPECT_EQ(kernelSide->Value(), ResultOf(pending));

    // The copy is a new object with the same path, made without knowing the concrete link class.
    auto copy = kernelSide->CopyLink();
    EXPECT_EQ(copy->GetPath(), "Configs/Sound");
    EXPECT_NE(copy, kernelSide);
    EXPECT_TRUE(Link::CreateNull<ModuleConfigAssetLink>()->IsEmpty());
}

TEST_F(KernelLinks, EventLinksReachTheirPreloadedEvent) {
    // AddListener and Invoke are called without waiting for a load, so the event has to be in the
    // cache first.
    Preload("Module");
    auto link = Link::Create<GlobalEventAssetLink>("Events/Won");
    int calls = 0;
    link->AddListener(GlobalEventHandler{{&calls, 1}, [&] { ++calls; }});
    link->Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Link::GetLinkFolder<GlobalEventAssetLink>(), "Events");
}

TEST(KernelLinkKeys, ModuleLinksCompareTemplateLinksAsLinksDo) {
    auto make = [](std::shared_ptr<BehaviourModuleLink> behaviour) {
        return ModuleLink::Create(nullptr, nullptr, std::move(behaviour), nullptr);
    };
    const ModuleLink a = make(Link::Create<BehaviourModuleAssetLink>("Modules/Sound"));
    const ModuleLink b = make(Link::Create<BehaviourModuleAssetLink>("Modules/Sound"));
    const ModuleLink c = make(Link::Create<BehaviourModuleAssetLink>("Modules/Music"));
    // A null path and an empty text both count as empty and compare equal. Having no link at all
    // is a different state, so none must not equal emptyA.
    const ModuleLink emptyA = make(Link::CreateNull<BehaviourModuleAssetLink>());
    const ModuleLink emptyB = make(Link::Create<BehaviourModuleAssetLink>(""));
    const ModuleLink none = make(nullptr);
    EXPECT_TRUE(a == b);
    EXPECT_EQ(a.Hash(), b.Hash());
    EXPECT_FALSE(a == c);
    EXPECT_TRUE(emptyA == emptyB);
    EXPECT_FALSE(emptyA == none);
    // The kernel's comparison must agree with Link::AreEqual. The casts reach the Link base of
    // each object from the kernel's interface.
    EXPECT_EQ(Link::AreEqual(std::dynamic_pointer_cast<Link>(a.BehaviourLink()), std::dynamic_pointer_cast<Link>(b.BehaviourLink())),
              a == b);
}

}  // namespace
