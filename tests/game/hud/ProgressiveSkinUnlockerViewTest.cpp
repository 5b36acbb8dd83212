// The progressive skin bar of the level-completed window: the bar animation and its percentage,
// the reveal with a full bar, taking and declining the skin, and hiding without an unlocker.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/decor/DecorLookups.h"
#include "game/hud/ProgressiveSkinUnlockerView.h"
#include "kernel/modules/Module.h"
#include "kernel/promises/Promise.h"
#include "meta/skins/IProgressiveSkinUnlocker.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "ui/adapters/IButton.h"
#include "ui/adapters/IProgressBar.h"
#include "ui/adapters/IText.h"

namespace {

using platform::GameObject;
using qorvane::hypercasual::ui::ProgressiveSkinUnlockerView;
using vantor::core::Promise;

// Ten level steps of 0.1f, as the real unlocker takes them.
class Unlocker : public vantor::core::Module, public qorvane::core::IProgressiveSkinUnlocker {
public:
    // Holds the raw sum and may pass 1: ten float additions of 0.1f end just above it, so the >=
    // 1.0f tests hold after the tenth level. GetProgress clamps what it hands out.
    float progress = 0;
    int seen = 0;
    std::vector<vantor::core::PromisePtr<bool>> gets;
    bool allUnlocked = false;
    void IncrementProgress() override { progress += 0.1f; }
    // The pair is the progress after the level, then the progress one step before it. At 0.3 it
    // gives (0.3, 0.2); at 0 the second value would be -0.1, so it is clamped to 0.
    std::pair<float, float> GetProgress() override {
        return {std::clamp(progress, 0.0f, 1.0f), std::clamp(progress - 0.1f, 0.0f, 1.0f)};
    }
    qorvane::shareddata::skins::SkinLinkPtr CurrentSkin() override { return nullptr; }
    // Each call returns a fresh pending promise and keeps it in gets. The test plays the supply's
    // answer by resolving the entry itself, so nothing is decided at the moment of the click.
    vantor::core::IPromisePtr<bool> GetSkin() override {
        gets.push_back(Promise<bool>::Create());
        return gets.back();
    }
    bool AllSkinsUnlocked() override { return allUnlocked; }
    bool NewSkinAvailable() override { return progress >= 1.0f; }
    // Does nothing below full progress, so seen counts just the calls that really used up a skin.
    // The reset to 0 starts the next round of ten levels.
    void MarkNewSkinAsSeen() override {
        if (progress < 1.0f) return;
        progress = 0;
        ++seen;
    }
};

struct Bar : platform::Component, vantor::core::IProgressBar {
    // Starts outside the 0 to 1 range, so a bar that was never set up can't pass for one set to 0.
    float value = -1;
    void SetUp(float v) override { value = v; }
    void SetUp(int, int) override {}
};

struct Label : platform::Component, vantor::core::IText {
    std::string text;
    platform::Color Color() const override { return {}; }
    void SetColor(platform::Color) override {}
    std::string Text() const override { return text; }
    void SetText(std::string value) override { text = std::move(value); }

protected:
    // Returns an empty function, as these tests follow the text through SetText alone. Calling the
    // result would throw std::bad_function_call.
    std::function<void(const std::string&)> BeginAsync(std::string) override { return nullptr; }
};

struct Clickable : platform::Component, vantor::core::IButton {
    std::vector<std::function<void()>> listeners;
    bool Interactable() const override { return true; }
    void SetInteractable(bool) override {}
    void AddListener(std::function<void()> action) override { listeners.push_back(std::move(action)); }
    // Runs the listeners in the order they were added. A listener must not add another one here,
    // because push_back could reallocate the vector under the loop.
    void Click() {
        for (auto& l : listeners) l();
    }
};

// Builds the view's objects by hand around a scripted unlocker. The member order matters: members
// are initialised in declaration order, so holder must come before root, and root before the
// objects that take its transform as parent.
struct SkinBar : ::testing::Test {
    platform::ScopedLogCapture log;
    platform::Runtime runtime;
    std::shared_ptr<Unlocker> unlocker = std::make_shared<Unlocker>();
    // Read by the lookup hook on each call, so a test can remove the unlocker after the fixture is
    // built.
    bool withUnlocker = true;
    GameObject* holder = GameObject::Create("SkinProgress");
    GameObject* root = GameObject::Create("Root", &holder->transform());
    // Has no parent, unlike the other elements, so it is not under the holder and the destructor
    // destroys it separately.
    GameObject* next = GameObject::Create("Next");
    Bar* bar = GameObject::Create("Bar", &root->transform())->AddComponent<Bar>();
    Label* percent = GameObject::Create("Percent", &root->transform())->AddComponent<Label>();
    Clickable* get = GameObject::Create("Get", &root->transform())->AddComponent<Clickable>();
    Clickable* lose = GameObject::Create("Lose", &root->transform())->AddComponent<Clickable>();
    GameObject* hidden = GameObject::Create("Hidden", &root->transform());
    GameObject* visible = GameObject::Create("Visible", &root->transform());
    ProgressiveSkinUnlockerView* view = nullptr;

    SkinBar() {
        tessary::core::DecorLookups::Hooks hooks;
        // The hook captures this, so it must not outlive the fixture; the destructor's Reset takes
        // it out again.
        hooks.unlocker = [this]() -> std::shared_ptr<qorvane::core::IProgressiveSkinUnlocker> {
            return withUnlocker ? unlocker : nullptr;
        };
        tessary::core::DecorLookups::Install(std::move(hooks));
        // The holder is inactive while the view is added and wired, so its first activation, in
        // ShowAfterLevel, finds every field below already set.
        holder->SetActive(false);
        view = holder->AddComponent<ProgressiveSkinUnlockerView>();
        view->root = root;
        view->disableElementsWhenSkinRevealed = {next};
        view->skinBars = {vantor::core::ProgressBar(bar->gameObject())};
        view->percentageText = vantor::core::GenericText(percent->gameObject());
        view->getSkinButton = vantor::core::GenericButton(get->gameObject());
        view->loseSkinButton = vantor::core::GenericButton(lose->gameObject());
        view->hiddenSkinIcon = vantor::core::GenericImage(hidden);
        view->visibleSkinIcon = vantor::core::GenericImage(visible);
    }
    ~SkinBar() override {
        GameObject::Destroy(holder);
        GameObject::Destroy(next);
        // The frame runs after both destroys but before Reset, so code that runs during the
        // teardown can still look up the unlocker.
        runtime.Step(1.0f / 60.0f);
        tessary::core::DecorLookups::Reset();
    }
    // The window shows the view after a completed level; two seconds of frames at 1/60 s.
    void ShowAfterLevel() {
        // The level is counted before the view turns on. Switching off first makes the activation
        // a real change on each call, even when the holder is still active from the previous
        // level.
        unlocker->IncrementProgress();
        holder->SetActive(false);
        holder->SetActive(true);
        runtime.StepFrames(120, 1.0f / 60.0f);
    }
};

TEST_F(SkinBar, TenLevelsFillTheBarAndRevealTheSkin) {
    for (int level = 1; level <= 9; ++level) {
        ShowAfterLevel();
        // At level 3 the unlocker reports (0.3, 0.2) and the text must end at "30%". The small
        // float error of the repeated sum disappears in the rounding.
        EXPECT_EQ(percent->text, std::to_string(level * 10) + "%") << level;
        EXPECT_TRUE(next->activeSelf());
        EXPECT_FALSE(get->gameObject()->activeSelf());
        EXPECT_TRUE(hidden->activeSelf());
    }
    ShowAfterLevel();  // the tenth: 0.1f ten times reaches 1
    // The raw sum is slightly over 1 here, and the clamp in GetProgress brings it back to exactly
    // 1.
    EXPECT_FLOAT_EQ(bar->value, 1.0f);
    EXPECT_EQ(percent->text, "");
    EXPECT_FALSE(next->activeSelf());
    EXPECT_TRUE(visible->activeSelf());
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_TRUE(get->gameObject()->activeSelf());
    EXPECT_TRUE(lose->gameObject()->activeSelf());  // after its delay
}

TEST_F(SkinBar, TakingTheSkinMarksItSeenOnlyWhenTheSupplyPaid) {
    // One step short of full: ShowAfterLevel adds 0.1f, which rounds to 1.0f in float, so the skin
    // is revealed at once.
    unlocker->progress = 0.9f;
    ShowAfterLevel();
    get->Click();
    ASSERT_EQ(unlocker->gets.size(), 1u);
    unlocker->gets[0]->Resolve(false);  // not paid: nothing changes
    EXPECT_EQ(unlocker->seen, 0);
    EXPECT_TRUE(get->gameObject()->activeSelf());
    // The refused answer leaves the button working. This click must ask for the skin again, since
    // the next line resolves a second promise.
    get->Click();
    unlocker->gets[1]->Resolve(true);
    EXPECT_EQ(unlocker->seen, 1);
    EXPECT_FALSE(get->gameObject()->activeSelf());
    EXPECT_FALSE(lose->gameObject()->activeSelf());
    EXPECT_FALSE(bar->gameObject()->activeSelf());
    EXPECT_TRUE(next->activeSelf());
}

TEST_F(SkinBar, DecliningMarksTheSkinSeenAndShrinksTheBarAway) {
    unlocker->progress = 0.9f;
    ShowAfterLevel();
    lose->Click();
    // Checked before any frame is stepped: declining marks the skin at the click itself and
    // doesn't wait for the shrink animation.
    EXPECT_EQ(unlocker->seen, 1);
    EXPECT_FLOAT_EQ(unlocker->progress, 0.0f);
    runtime.StepFrames(20, 1.0f / 60.0f);  // a quarter of a second
    EXPECT_FALSE(root->activeSelf());
    // The shrink ends with the root hidden but its scale back at one, so a later show doesn't
    // begin with a shrunken bar.
    EXPECT_EQ(root->transform().localScale(), platform::Vector3::one());
    EXPECT_TRUE(next->activeSelf());
}

TEST_F(SkinBar, WithoutUnlockerOrSkinsLeftTheBarIsHidden) {
    // Mode 0 has no unlocker at all; mode 1 has one that reports all skins unlocked. Both must end
    // the same way.
    for (int mode = 0; mode < 2; ++mode) {
        withUnlocker = mode == 1;
        unlocker->allUnlocked = true;
        // Both objects start in the opposite of the expected state, so the checks pass only if the
        // view itself switches them.
        next->SetActive(false);
        root->SetActive(true);
        ShowAfterLevel();
        EXPECT_FALSE(root->activeSelf()) << mode;
        EXPECT_TRUE(next->activeSelf()) << mode;
    }
}

TEST(SkinBarText, PercentageRoundsHalfToEvenAndIsEmptyAtAHundred) {
    // 0.125 and 0.375 are exact in binary, so 12.5 and 37.5 are true ties and go to the even 12
    // and 38. 0.999 gives 99.9, which rounds to 100 and so is already empty.
    const std::pair<float, const char*> cases[] = {{0.0f, "0%"},  {0.125f, "12%"}, {0.375f, "38%"},
                                                   {0.3f, "30%"}, {0.999f, ""},    {1.0f, ""}};
    for (auto [v, text] : cases) EXPECT_EQ(ProgressiveSkinUnlockerView::PercentageText(v), text) << v;
}

}  // namespace
