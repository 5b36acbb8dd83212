// The complete-chain step of the progressive skin unlocker: one step of the unlocker per completed
// level, taken before the later steps of the chain, and a chain that goes on without the unlocker.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/shell/GameLoopHandlerChain.h"
#include "game/shell/ICompleteLevelHandler.h"
#include "game/shell/ToolkitHandlers.h"
#include "meta/skins/IProgressiveSkinUnlocker.h"
#include "tests/game/decor/DecorTestSupport.h"

namespace {

using platform::GameObject;
using qorvane::hypercasual::behaviours::ProgressiveSkinIncrementer;

// Notes every step asked of it in the chain's journal.
class Unlocker : public vantor::core::Module, public qorvane::core::IProgressiveSkinUnlocker {
public:
    std::vector<std::string>* journal = nullptr;
    void IncrementProgress() override { journal->push_back("increment"); }
    std::pair<float, float> GetProgress() override { return {0, 0}; }
    qorvane::shareddata::skins::SkinLinkPtr CurrentSkin() override { return nullptr; }
    vantor::core::IPromisePtr<bool> GetSkin() override { return vantor::core::Promise<bool>::Resolved(false); }
    bool AllSkinsUnlocked() override { return false; }
    bool NewSkinAvailable() override { return false; }
    void MarkNewSkinAsSeen() override {}
};

// A later step of the complete chain that notes when it runs.
struct After : platform::Component, qorvane::hypercasual::ICompleteLevelHandler {
    std::vector<std::string>* journal = nullptr;
    int Priority() const override { return 0; }
    vantor::core::IPromisePtr<> Handle() override {
        journal->push_back("after");
        return vantor::core::Promise<>::Resolved();
    }
};

struct Incrementer : decortest::DecorTest {
    std::shared_ptr<Unlocker> unlocker;
    std::vector<std::string> journal;
    GameObject* shell = GameObject::Create("Shell");

    Incrementer() {
        tessary::core::DecorLookups::Hooks hooks;
        hooks.unlocker = [this]() -> std::shared_ptr<qorvane::core::IProgressiveSkinUnlocker> { return unlocker; };
        tessary::core::DecorLookups::Install(std::move(hooks));
        shell->AddComponent<ProgressiveSkinIncrementer>();
        shell->AddComponent<After>()->journal = &journal;
    }
    // One run of the complete chain; true when it finished.
    bool CompleteLevel() {
        using Chain = qorvane::hypercasual::GameLoopHandlerChain;
        auto done = Chain::Run(Chain::Collect<qorvane::hypercasual::ICompleteLevelHandler>(*shell));
        return done->CurrentState() == vantor::core::PromiseState::Resolved;
    }
};

TEST_F(Incrementer, EachCompletedLevelStepsTheUnlockerOnceBeforeTheLaterSteps) {
    unlocker = std::make_shared<Unlocker>();
    unlocker->journal = &journal;
    std::vector<std::string> expected;
    for (int level = 1; level <= 3; ++level) {
        ASSERT_TRUE(CompleteLevel()) << "level " << level;
        expected.insert(expected.end(), {"increment", "after"});
        EXPECT_EQ(journal, expected) << "level " << level;
    }
}

TEST_F(Incrementer, WithoutAnUnlockerTheErrorIsLoggedAndTheChainGoesOn) {
    EXPECT_TRUE(CompleteLevel());
    EXPECT_TRUE(log->Contains(platform::LogLevel::Error,
                              "IProgressiveSkinUnlocker module not found! Cannot use Progressive Skin Incrementer"));
    EXPECT_EQ(journal, std::vector<std::string>{"after"});
}

}  // namespace
