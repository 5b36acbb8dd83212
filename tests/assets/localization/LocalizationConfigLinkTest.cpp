// The localization module as a configurable module: its config asset comes through its link.
#include <gtest/gtest.h>

#include "kernel/modules/ModuleConfigLink.h"
#include "platform/base/Errors.h"
#include "tests/assets/localization/LocalizationTestSupport.h"

using namespace loctest;
using vantor::core::IPromise;
using vantor::core::IPromisePtr;
using vantor::core::ModuleConfig;
using vantor::core::ModuleConfigLink;
using vantor::core::Promise;
using vantor::core::PromisePtr;
using vantor::core::PromiseState;

namespace {

// A config link whose load the test settles.
class HeldConfigLink : public ModuleConfigLink {
public:
    bool IsEmpty() const override { return false; }
    std::string GetPath() const override { return "Configs/LocalizationConfig"; }
    // Nothing is available directly, so the manager can get its config only through the promise
    // from Load.
    std::shared_ptr<ModuleConfig> Value() const override { return nullptr; }
    IPromisePtr<std::shared_ptr<ModuleConfig>> Load() override { return load; }
    // The copy starts with a pending promise of its own; settling the load of the original does
    // not reach it.
    std::shared_ptr<ModuleConfigLink> CopyLink() const override { return std::make_shared<HeldConfigLink>(); }
    PromisePtr<std::shared_ptr<ModuleConfig>> load = Promise<std::shared_ptr<ModuleConfig>>::Create();
};

class LocalizationConfigLinkTest : public LocalizationFixture {
protected:
    // Builds the manager from a link instead of a finished config. The null in SetUp stands where
    // a network manager would go, so the texts come from the rows given here.
    std::unique_ptr<LocalizationManager> Managed(std::shared_ptr<HeldConfigLink> link) {
        auto manager = std::make_unique<LocalizationManager>(std::shared_ptr<ModuleConfigLink>(link));
        manager->SetUp(storage.get(), nullptr, {Sheet("Main", {"KEY\tEnglish\tFrench", "hi\thello\tsalut"})});
        return manager;
    }
};

TEST_F(LocalizationConfigLinkTest, TheInitWaitsForTheConfigAndFollowsIt) {
    // Both tests set a French device, so the different languages they end with come from the
    // config alone.
    platform::device::SystemLanguage::SetOverride(DeviceLanguage::French);
    auto link = std::make_shared<HeldConfigLink>();
    auto manager = Managed(link);
    auto init = manager->GetInitPromise();
    EXPECT_EQ(init->CurrentState(), PromiseState::Pending);
    // A key without a text is returned as it is.
    EXPECT_EQ(manager->GetText("hi"), "hi");  // no sheet read yet

    auto config = std::make_shared<LocalizationConfig>();
    config->onlyEnglish = false;
    config->availableLanguages = {{DeviceLanguage::French, "Flags/Fr"}, {DeviceLanguage::English, "Flags/En"}};
    // Resolving runs the waiting init within this call, which is why the checks below need no
    // frame. With onlyEnglish off the device language is picked, and the list of languages keeps
    // the order of the config.
    link->load->Resolve(config);
    EXPECT_EQ(init->CurrentState(), PromiseState::Resolved);
    EXPECT_EQ(manager->CurrentLanguage(), DeviceLanguage::French);
    EXPECT_EQ(manager->GetText("hi"), "salut");
    EXPECT_EQ(manager->GetAvailableLanguages(), (std::vector<DeviceLanguage>{DeviceLanguage::French, DeviceLanguage::English}));
    EXPECT_EQ(manager->GetLanguageIcon(DeviceLanguage::English), "Flags/En");
}

TEST_F(LocalizationConfigLinkTest, AConfigThatCannotBeLoadedLeavesTheDefaults) {
    platform::device::SystemLanguage::SetOverride(DeviceLanguage::French);
    auto link = std::make_shared<HeldConfigLink>();
    auto manager = Managed(link);
    auto init = manager->GetInitPromise();
    // A failed load must not block the start: init still resolves, the error goes to the log, and
    // the default config gives English and an empty language list despite the French device.
    link->load->Reject(platform::MakeError<platform::NotFoundException>("Cannot load value from link: Configs/LocalizationConfig"));
    EXPECT_EQ(init->CurrentState(), PromiseState::Resolved);
    EXPECT_EQ(manager->CurrentLanguage(), DeviceLanguage::English);  // onlyEnglish by default
    EXPECT_TRUE(manager->GetAvailableLanguages().empty());
    EXPECT_TRUE(log->Contains(platform::LogLevel::Error,
                              "LocalizationManager: Cannot load config: NotFoundException: Cannot load value from link"));
}

}  // namespace
