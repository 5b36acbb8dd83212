// The skin selector on its shipped template: what the skin buttons show and a click that equips,
// the random roll after a paid random skin (its highlights, its landing and the unlock bounce, or
// the bounce at once for the only candidate), a tab change that stops it, the window opening on
// the tab of a skin equipped while it was hidden, and the supplier button, which goes once no
// random skin is left and takes no payment when shown without one.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <tuple>

#include "assets/views/ViewFactory.h"
#include "kernel/timer/CoroutineTimer.h"
#include "meta/skins/SkinButton.h"
#include "meta/skins/SkinCollectionPanel.h"
#include "meta/skins/SkinPreview.h"
#include "meta/skins/SkinSelectorWindow.h"
#include "meta/skins/SkinSupplierView.h"
#include "platform/assets/ObjectTreeReader.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/meta/skins/SkinSupplierFixture.h"
#include "ui/lists/ISelectableSet.h"
#include "ui/windows/RootCanvas.h"
#include "ui/windows/WindowsManager.h"

namespace skintest {
namespace {

using platform::GameObject;
using qorvane::skinmanager::SkinButton;
using qorvane::skinmanager::SkinCollectionPanel;
using qorvane::skinmanager::SkinSelectorWindow;

// One millisecond a frame, because the roll's timing is checked to within 0.01 s.
constexpr float kDt = 1.0f / 1000.0f;

// The windows manager with its tooltips recorded.
struct RecordingWindows : vantor::core::WindowsManager {
    std::vector<std::tuple<std::string, std::optional<platform::Color>>> tooltips;
    // Only records the call and does not pass it to the base, so no tooltip object is made.
    void ShowTooltip(const std::string& message, platform::Vector3, float,
                     std::optional<platform::Color> color) override {
        tooltips.emplace_back(message, color);
    }
};

// Notes every time its object becomes active: on a skin button's equipped look, that is one
// highlight of the roll.
struct Highlights : platform::Component {
    std::vector<std::pair<float, SkinButton*>>* log = nullptr;
    const float* now = nullptr;
    SkinButton* button = nullptr;
    void OnEnable() override {
        // Adding the component to an active object can enable it before its fields are set; the
        // null log keeps that moment from being recorded and from reading an unset clock.
        if (log) log->emplace_back(*now, button);
    }
};

// A file that cannot be opened gives an empty string, not an error.
std::string FileText(const std::string& relative) {
    std::ifstream in(testsupport::ContentFolder() / relative);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Open is the way in: it boots the content, builds the canvases and the windows manager, fetches
// the window and shows it. After that a test acts on buttons and tabs and moves time with Frames
// or Seconds, which also advance the clock that highlights are stamped with.
class Selector : public SupplierFixture {
protected:
    void SetUp() override {
        SupplierFixture::SetUp();
        timer = vantor::core::CoroutineTimer::Create();
        // Stands in for the running app: a wait for a state runs its action at once and the app
        // reports itself as initialized, so nothing under test waits for a real start. The timer
        // is looked up through the fixture on each call.
        vantor::core::AppLookups::Hooks hooks;
        hooks.timer = [this]() -> vantor::core::ITimer* { return timer; };
        hooks.waitForState = [](vantor::core::AppState, std::function<void()> action) { action(); };
        hooks.initialized = [] { return true; };
        vantor::core::AppLookups::Install(std::move(hooks));
    }
    void TearDown() override {
        // Both are null if Open was not called or stopped early. The step after the Destroy calls
        // gives the objects a frame in which to go before the base class drops the content.
        if (windowsObject) GameObject::Destroy(windowsObject);
        if (templates) GameObject::Destroy(templates);
        runtime.Step(kDt);
        SupplierFixture::TearDown();
    }

    // The supplier content with the shipped supplier button, the pages of `main` for the piece,
    // and the window shown on it.
    void Open(std::vector<ContentEntry> content) {
        // Has to be in the list before Boot, which turns the list into the content the test runs
        // on.
        Put(content,
            {"Views/Suppliers/Coins", platform::AssetKind::Template, "", FileText("skins/views/supplier_button.json")});
        Boot(content);
        factory = GameObject::Create("ViewFactory")->AddComponent<vantor::core::ViewFactory>();
        factory->Init();
        MakeWindows();
        window = Fetch();
        ASSERT_NE(window, nullptr);
        // Set between fetching and showing, so the window already has its factory when its first
        // page is built.
        window->viewFactory = factory;
        Show();
    }
    // Replaces collection Main with the named skins. Names starting with R get a plain skin asset
    // made here; others, such as A, must already be part of the supplier content.
    static std::vector<ContentEntry> WithMain(std::vector<std::string> skins, bool randomOnly = true) {
        auto content = SupplierContent();
        for (const std::string& name : skins)
            if (name.rfind("R", 0) == 0)
                Put(content,
                    {"Skins/" + name, platform::AssetKind::DataAsset, "Qorvane.SharedData.Skins.Skin", SkinJson()});
        std::vector<std::string> paths;
        for (const std::string& name : skins) paths.push_back("Skins/" + name);
        std::string collection = CollectionJson(paths, "Suppliers/Coins");
        // Inserted just before the closing brace, so the text {"skins": …, "supplier": …} gains
        // one more field and stays valid JSON.
        if (!randomOnly) collection.insert(collection.size() - 1, R"(, "canUnlockRandomSkin": false)");
        Put(content, {"Collections/Main", platform::AssetKind::DataAsset, "Qorvane.SharedData.Skins.SkinCollection",
                      collection});
        return content;
    }

    void MakeWindows() {
        // The screen size is fixed before any canvas exists, so the layout does not depend on the
        // machine.
        platform::ui::Canvas::SetScreenSize(540, 960);
        windowsObject = GameObject::Create<platform::ui::RectTransform>("WindowsManager");
        for (auto type :
             {vantor::core::CanvasType::HUD, vantor::core::CanvasType::Window, vantor::core::CanvasType::Overlay}) {
            auto* canvas = GameObject::Create<platform::ui::RectTransform>(
                vantor::core::CanvasTypeName(type) + "Canvas", &windowsObject->transform());
            canvas->AddComponent<platform::ui::Canvas>();
            canvas->AddComponent<vantor::core::RootCanvas>()->SetType(type);
        }
        windows = windowsObject->AddComponent<RecordingWindows>();
        templates = GameObject::Create<platform::ui::RectTransform>("Templates");
        // The parent is switched off before the window is read, so the template under it stays
        // inactive and only the copy made by the windows manager is seen.
        templates->SetActive(false);
        auto document = testsupport::ReadContentJson("skins/windows/skin_selector_window.json");
        ASSERT_TRUE(document);
        platform::ObjectTreeReader reader(platform::reflect::TypeRegistry::Default(), "Windows/SkinSelectorWindow");
        // The objects are created first, their fields filled next, and activation comes last, so
        // no component wakes up with fields still unread.
        GameObject* root = reader.AddRoot(*document, &templates->transform());
        reader.ReadFields();
        reader.Activate();
        auto* prefab = root ? root->GetComponent<vantor::core::Window>() : nullptr;
        // Answers at once with the template read above and rejects any other address, as it does
        // when the template had no window component. It has to be in place before Init.
        windows->templateLoader =
            [prefab](const std::string& address) -> vantor::core::IPromisePtr<vantor::core::Window*> {
            if (address != "Windows/SkinSelectorWindow" || !prefab)
                return vantor::core::Promise<vantor::core::Window*>::Rejected(
                    std::make_exception_ptr(platform::NotFoundException(address)));
            return vantor::core::Promise<vantor::core::Window*>::Resolved(prefab);
        };
        windows->Init();
    }
    SkinSelectorWindow* Fetch() {
        // The result is held by shared pointer because the callback could still fire after this
        // method has returned. If the window does not arrive within five frames, the answer is
        // null.
        auto fetched = std::make_shared<SkinSelectorWindow*>(nullptr);
        windows->GetWindow<SkinSelectorWindow>()->Done([fetched](SkinSelectorWindow* w) { *fetched = w; });
        Frames(5);
        return *fetched;
    }
    void Show() {
        windows->Show<SkinSelectorWindow>();
        // One second lets the opening finish before the check. A failed ASSERT leaves only this
        // helper, not the test that called it.
        Seconds(1);
        ASSERT_TRUE(window->IsShown());
    }
    void Hide() {
        window->Hide();
        Seconds(1);
        ASSERT_FALSE(window->IsShown());
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // The clock moves before the step, so whatever happens during a frame is stamped with
            // the time at that frame's end.
            now += kDt;
            runtime.Step(kDt);
        }
    }
    // Adding 0.5 rounds to the nearest frame: 0.6 s must give 600 frames even if the float
    // division lands slightly below 600.
    void Seconds(float s) { Frames(static_cast<int>(s / kDt + 0.5f)); }

    // Covers the selected page only, and is empty when no panel or no set of buttons exists yet.
    std::vector<SkinButton*> Buttons() {
        SkinCollectionPanel* panel = window->SelectedPanel();
        return panel && panel->SkinSet() ? panel->SkinSet()->GetActiveElements<SkinButton>()
                                         : std::vector<SkinButton*>{};
    }
    // Looked up afresh by skin path on every call, so it still finds the right button after the
    // page is bound again; null when the skin is not on the page.
    SkinButton* ButtonOf(const std::string& name) {
        for (SkinButton* b : Buttons())
            if (b->Skin() && b->Skin()->GetPath() == "Skins/" + name) return b;
        return nullptr;
    }
    static bool On(const platform::Ref<GameObject>& o) { return o.Get() && o->activeSelf(); }
    static float Scale(SkinButton* b) { return b->skinPreview->transform().localScale().x; }
    // "p" preview, "l" lock, "e" equipped, "h" hidden placeholder.
    std::string Looks(const std::string& name) {
        // The letters come in a fixed order, so "pe" means preview and equipped mark with neither
        // lock nor placeholder. A missing button gives text, which fails a comparison readably.
        SkinButton* b = ButtonOf(name);
        if (!b) return "(no button)";
        std::string out;
        if (b->skinPreview->gameObject()->activeSelf()) out += "p";
        if (On(b->lockedState)) out += "l";
        if (On(b->equippedState)) out += "e";
        if (On(b->hiddenState)) out += "h";
        return out;
    }
    platform::Color PreviewColour(const std::string& name) {
        return ButtonOf(name)->skinPreview->GetComponent<platform::ui::Image>()->color();
    }
    // Attaches to the buttons of the page shown now, so it must be called after Open and before
    // the roll starts; buttons of other tabs are not recorded.
    void WatchHighlights() {
        for (SkinButton* b : Buttons()) {
            auto* h = b->equippedState->AddComponent<Highlights>();
            h->log = &highlights;
            h->now = &now;
            h->button = b;
        }
    }
    // Pays for a random skin of the page through the supplier button; the skin rolled.
    std::string BuyRandom() {
        std::string rolled;
        // The subscription lives only around the click, so the skin is caught only if the event is
        // raised during OnClick. It is removed before returning because the handler writes to a
        // local variable. "Skins/R1" is returned as "R1", and no roll as "".
        auto token =
            manager->OnRandomSkinUnlocked().Subscribe([&rolled](const SkinLinkPtr& s) { rolled = s->GetPath(); });
        auto* view = window->ShownSupplierView();
        EXPECT_NE(view, nullptr);
        if (view) view->OnClick();
        manager->OnRandomSkinUnlocked().Unsubscribe(token);
        return rolled.empty() ? "" : rolled.substr(std::string("Skins/").size());
    }

    vantor::core::CoroutineTimer* timer = nullptr;
    vantor::core::ViewFactory* factory = nullptr;
    GameObject* windowsObject = nullptr;
    GameObject* templates = nullptr;
    RecordingWindows* windows = nullptr;
    SkinSelectorWindow* window = nullptr;
    float now = 0;
    std::vector<std::pair<float, SkinButton*>> highlights;
};

TEST_F(Selector, ButtonsShowEachSkinsStateAndAClickEquipsOnlyAPurchasedVisibleSkin) {
    auto content = SupplierContent();
    // Skin E is redefined to hide its preview while locked, for the check on the second page.
    Put(content, {"Skins/E", platform::AssetKind::DataAsset, "Qorvane.SharedData.Skins.Skin",
                  R"({"hideLockedSkin": true, "view": {"Path": "Views/Skins/Any"}})"});
    Open(content);
    ASSERT_EQ(window->Tabs().size(), 2u);
    EXPECT_EQ(window->Tabs()[0]->Name(), "#owner");
    EXPECT_EQ(Looks("A"), "pe");
    EXPECT_EQ(Looks("B"), "p");
    // Looks gives "p" both for a locked skin and for an owned one that is not worn; the grey tint
    // is what tells them apart.
    EXPECT_EQ(PreviewColour("B"), platform::Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(PreviewColour("A"), platform::Color::white());
    EXPECT_EQ(Looks("C"), "h");

    ButtonOf("B")->Click();  // locked: nothing
    ButtonOf("C")->Click();  // hidden: nothing
    EXPECT_EQ(PathOf(manager->GetEquippedSkin(O("Piece"))), "Skins/A");
    manager->ObtainSkin(S("B"));  // equipped on obtaining; the shown page follows
    // The page is not rebound by the test here, so these two checks show that it follows the equip
    // event itself.
    EXPECT_EQ(Looks("A"), "p");
    EXPECT_EQ(Looks("B"), "pe");
    ButtonOf("A")->Click();
    EXPECT_EQ(PathOf(manager->GetEquippedSkin(O("Piece"))), "Skins/A");
    EXPECT_EQ(Looks("A"), "pe");

    // The second page: a locked skin that hides its preview shows the lock.
    window->collectionsSet->GetComponent<vantor::core::ISelectableSet>()->SetSelectedIndex(1);
    EXPECT_EQ(Looks("E"), "l");
    EXPECT_EQ(Looks("F"), "p");
}

TEST_F(Selector, TheRollHighlightsFortyTwoTimesNeverTwiceInARowThenLandsAndBounces) {
    Open(WithMain({"A", "R1", "R2", "R3", "R4"}));
    WatchHighlights();
    const float start = now;
    const std::string rolled = BuyRandom();
    ASSERT_FALSE(rolled.empty());
    // The wallet starts at 1000 and a random skin costs 100.
    EXPECT_EQ(Balance(), "900");
    EXPECT_TRUE(window->Rolling());
    SkinButton* won = ButtonOf(rolled);
    float bounce = -1;
    // 4000 frames are 4 s, while the bounce is due at about 2.84 + 0.15 = 2.99 s, so the loop ends
    // by itself unless the bounce never comes.
    for (int i = 0; i < 4000 && bounce < 0; ++i) {
        Frames(1);
        // The bounce begins by shrinking the preview, so a scale under one half marks its start.
        if (Scale(won) < 0.5f) bounce = now - start;
    }
    ASSERT_GT(bounce, 0);
    // The page is bound again with the bounce, in the frame before the preview shrinks (its marks
    // come back on then): those are no highlights.
    std::erase_if(highlights, [&](const auto& h) { return h.first - start > bounce - 1.5f * kDt; });
    ASSERT_EQ(highlights.size(), 43u);  // 42 while rolling, then the landing
    // Stops before index 42, so the landing is allowed to fall on the button that was highlighted
    // last.
    for (size_t i = 1; i < 42; ++i) EXPECT_NE(highlights[i].second, highlights[i - 1].second) << "highlight " << i;
    EXPECT_EQ(highlights[42].second, won);
    const float landing = highlights[42].first - start;
    EXPECT_NEAR(landing, 2.84f, 0.05f);
    EXPECT_NEAR(bounce - landing, 0.15f, 0.01f);
    EXPECT_FALSE(window->Rolling());
    // Long enough for the bounce to finish and the preview to return to full size.
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(Scale(won), 1.0f);
    EXPECT_EQ(Looks(rolled), "pe");
    EXPECT_EQ(Looks("A"), "p");
}

TEST_F(Selector, TheOnlyCandidateBouncesAtOnceAndThenTheSupplierButtonGoes) {
    Open(WithMain({"A", "R1"}));
    EXPECT_EQ(BuyRandom(), "R1");
    EXPECT_FALSE(window->Rolling());
    Frames(2);
    // Two frames in, the preview is already almost gone: with one candidate the bounce starts
    // without any roll or landing delay.
    EXPECT_LT(Scale(ButtonOf("R1")), 0.1f);
    EXPECT_EQ(Looks("R1"), "pe");
    EXPECT_EQ(Looks("A"), "p");
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(Scale(ButtonOf("R1")), 1.0f);

    // No other locked skin is left: the supplier button goes.
    EXPECT_EQ(window->ShownSupplierView(), nullptr);
    EXPECT_FALSE(window->supplierContainer->gameObject()->activeSelf());
}

TEST_F(Selector, ChangingTabStopsTheRollAndAnEquipWhileHiddenOpensOnThatOwner) {
    Open(WithMain({"A", "R1", "R2", "R3"}));
    ASSERT_FALSE(BuyRandom().empty());
    // Half a second into a roll of nearly three, so the tab change falls in the middle of it.
    Seconds(0.5f);
    ASSERT_TRUE(window->Rolling());
    window->toolbar->SetSelected(1);
    EXPECT_FALSE(window->Rolling());
    EXPECT_EQ(Looks("T1"), "pe");
    // Longer than the whole roll would have lasted; a step left running would have disturbed the
    // new page by now.
    Seconds(3);
    EXPECT_EQ(Looks("T1"), "pe");

    window->toolbar->SetSelected(0);
    Hide();
    // T2 belongs to the trail, the second owner, so the window must reopen on tab 1 although tab 0
    // was selected when it was hidden.
    manager->ObtainSkin(S("T2"));
    Show();
    EXPECT_EQ(window->toolbar->SelectedTab().Value(), 1);
    EXPECT_EQ(Looks("T2"), "pe");
}

TEST_F(Selector, TheSupplierButtonTakesNoPaymentWhenNoRandomSkinIsLeft) {
    // Every skin of the page that can come at random is owned, but the collection keeps its button.
    Open(WithMain({"A", "R1"}, false));
    manager->ObtainSkin(S("R1"));
    // Called directly to bind the page again after the change of ownership.
    window->OnSelectedTabChanged(0);
    auto* view = window->ShownSupplierView();
    ASSERT_NE(view, nullptr);
    view->OnClick();
    // The click ends in the tooltip alone and the balance stays at its starting 1000.
    EXPECT_EQ(Balance(), "1000");
    ASSERT_EQ(windows->tooltips.size(), 1u);
    EXPECT_EQ(std::get<0>(windows->tooltips[0]), "no_skins_left");
    EXPECT_EQ(std::get<1>(windows->tooltips[0]), platform::Color::red());
}

TEST_F(Selector, AnUnavailableSupplierIsExplainedAndStillAskedAndAPaidSkinIsAnnounced) {
    Open(WithMain({"A", "R1", "R2"}));
    auto coins = Coins();
    // Emptying the wallet and adding 50 leaves half the price of 100, whatever the starting
    // balance was.
    coins->Take(coins->Amount().Value());
    coins->Add(vantor::core::BigNumber(50));
    window->OnSelectedTabChanged(0);
    auto* view = window->ShownSupplierView();
    ASSERT_NE(view, nullptr);
    // The cover marks the button as unaffordable, yet the click below still reaches the supplier,
    // which answers with a tooltip.
    EXPECT_TRUE(view->unavailableCover->activeSelf());
    view->OnClick();
    ASSERT_EQ(windows->tooltips.size(), 1u);
    EXPECT_EQ(std::get<0>(windows->tooltips[0]), "not_enough_funds");
    EXPECT_EQ(Balance(), "50");

    // 50 + 50 is exactly the price, so the same view now accepts the click and leaves 0.
    coins->Add(vantor::core::BigNumber(50));
    view->OnClick();
    EXPECT_EQ(Balance(), "0");
    ASSERT_EQ(windows->tooltips.size(), 2u);
    EXPECT_EQ(std::get<0>(windows->tooltips[1]), "skin_unlocked");
    // The announcement passes no colour of its own, unlike the red refusal in the test above.
    EXPECT_EQ(std::get<1>(windows->tooltips[1]), std::nullopt);
}

}  // namespace
}  // namespace skintest
