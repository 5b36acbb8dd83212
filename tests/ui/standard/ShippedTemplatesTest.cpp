// The shipped window templates read with the registered types, come up through the windows
// manager and fill their texts from the localization module.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "platform/assets/ObjectTreeReader.h"
#include "platform/json/JsonText.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tests/support/Catalog.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/windows/WindowsFixture.h"
#include "ui/adapters/ButtonWrapper.h"
#include "ui/adapters/UiFrameworkTypes.h"
#include "ui/adapters/InputTextWrapper.h"
#include "ui/adapters/RichTextWrapper.h"
#include "ui/standard/DialogWindow.h"
#include "ui/standard/EnterTextWindow.h"
#include "ui/standard/PopUpMessage.h"
#include "ui/standard/PopUpWindow.h"
#include "ui/standard/ReconnectWindow.h"
#include "ui/standard/StandardWindowTypes.h"
#include "ui/toolkit/ToolkitTypes.h"
#include "ui/windows/TopBar.h"

using namespace wintest;
using namespace vantor::utils::ui;

namespace {

using testsupport::ReadContentJson;

// Loads the real window templates into the windows fixture, so a test can show a window just as it
// is shipped. Loading happens in the constructor, and its errors and warnings stay in the log for
// the tests to count.
struct Shipped : WindowsFixture {
    std::shared_ptr<uitest::FakeLocalization> local = std::make_shared<uitest::FakeLocalization>();
    Shipped() {
        // The reader looks up component types by name in the registry, so all of them must be
        // registered before the first template is read.
        vantor::core::RegisterUiFrameworkTypes(platform::reflect::TypeRegistry::Default());
        RegisterStandardWindowTypes();
        qorvane::utils::ui::RegisterToolkitTypes();  // the catalog also holds the toolkit windows
        AppLookups::Hooks hooks;
        hooks.localization = [this]() -> std::shared_ptr<ILocalizationManager> { return local; };
        // Runs the action at once, so a window that waits for an application state does not hold
        // up the test.
        hooks.waitForState = [](AppState, std::function<void()> action) { action(); };
        AppLookups::Install(std::move(hooks));
        // Every template of the UI catalog, read as the asset system reads templates.
        auto catalog = ReadContentJson("ui/catalog.json");
        EXPECT_TRUE(catalog);
        // A constructor cannot use the ASSERT macros, which return a value-less result, so a
        // missing document is reported with EXPECT and then left or skipped by hand.
        if (!catalog) return;
        for (const auto& entry : (*catalog)["assets"]) {
            const std::string address = entry["address"].get<std::string>();
            const auto labels = entry.value("labels", platform::json::Dom::array());
            // Only assets labelled as windows are loaded. An entry without labels gives an empty
            // array and is skipped too.
            if (std::find(labels.begin(), labels.end(), "Window") == labels.end()) continue;
            auto document = ReadContentJson(entry["file"].get<std::string>());
            EXPECT_TRUE(document) << address;
            if (!document) continue;
            platform::ObjectTreeReader reader(platform::reflect::TypeRegistry::Default(), address);
            // The three calls go in this order: objects first, then their fields, then activation.
            // Components thus become active with their fields already filled.
            GameObject* root = reader.AddRoot(*document, &templatesRoot->transform());
            reader.ReadFields();
            reader.Activate();
            // Stored even when null, so a template that failed has an entry under its address and
            // the tests must check the pointer, not just the key.
            templates[address] = root ? root->GetComponent<Window>() : nullptr;
            EXPECT_NE(templates[address], nullptr) << address;
        }
    }
    // The hooks hold a pointer to this fixture and must be gone before it is.
    ~Shipped() override { AppLookups::Reset(); }
};

}  // namespace

TEST_F(Shipped, EveryTemplateReadsWithoutComplaintAndNamesItsClass) {
    // The test body reads nothing itself: the constructor has already loaded the templates, and
    // any complaint from that is in the log.
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
    EXPECT_EQ(log->Count(LogLevel::Warning), 0u);
    // The count comes first because indexing the map with an unknown address would add a null
    // entry. The cast then checks that the root carries this window class and not just some
    // Window.
    EXPECT_TRUE(templates.count("Windows/PopUpWindow") && dynamic_cast<PopUpWindow*>(templates["Windows/PopUpWindow"]));
    EXPECT_TRUE(templates.count("PopUpMessage") && dynamic_cast<PopUpMessage*>(templates["PopUpMessage"]));
    EXPECT_TRUE(templates.count("ReconnectWindow") && dynamic_cast<ReconnectWindow*>(templates["ReconnectWindow"]));
    EXPECT_TRUE(templates.count("Windows/EnterTextWindow") && dynamic_cast<EnterTextWindow*>(templates["Windows/EnterTextWindow"]));
    EXPECT_TRUE(templates.count("Windows/DialogWindow") && dynamic_cast<DialogWindow*>(templates["Windows/DialogWindow"]));
}

TEST_F(Shipped, PopUpFromItsTemplateShowsTheSheetTextAndClosesOnOkay) {
    Init();
    manager->Show<PopUpWindow, std::string>(std::string("generic_error"));
    Settle();
    PopUpWindow* w = Fetch<PopUpWindow>();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->IsShown());
    // The fake localization puts "en:" before the key, so the prefix proves that the text went
    // through the localization module and was not copied from the argument.
    EXPECT_EQ(w->messageText.Text(), "en:generic_error");
    ASSERT_NE(w->okayButton.Get(), nullptr);
    EXPECT_TRUE(w->okayButton->transform().IsChildOf(&w->transform()));  // the copy's own button
    EXPECT_FALSE(w->cancelButton->gameObject()->activeSelf());
    auto* group = w->GetComponent<platform::ui::CanvasGroup>();
    EXPECT_FLOAT_EQ(group->alpha(), 1);  // faded in by its animation
    w->okayButton->onClick.Raise();
    // Closing is given time to finish before the window is checked.
    Settle();
    EXPECT_FALSE(w->IsShown());
}

TEST_F(Shipped, EnterTextFromItsTemplateAnswersThroughItsLink) {
    Init();
    WindowLink link("Windows/EnterTextWindow");
    std::string answer;
    // The third type argument is the type of the answer, which reaches the callback when the
    // player confirms.
    manager->Show<EnterTextWindow, EnterTextArgs, std::string>(EnterTextArgs{"#rename", 12, 3, "Player"}, &link)
        ->Done([&](const std::string& s) { answer = s; });
    Settle();
    EnterTextWindow* w = Fetch<EnterTextWindow>(&link);
    ASSERT_TRUE(w && w->IsShown());
    EXPECT_EQ(w->title.Text(), "en:#rename");
    // The last argument fills the field in advance. Nothing is typed afterwards, so the same text
    // is expected back as the answer.
    EXPECT_EQ(w->textField.Value()->Text(), "Player");
    w->confirmButton->onClick.Raise();
    // Checked without another Settle: the answer arrives during the click itself.
    EXPECT_EQ(answer, "Player");
    EXPECT_TRUE(w->CanBeClosed());
}

namespace {

// Every object of a template document, depth first.
void ForEachNode(const platform::json::Dom& node, const std::function<void(const platform::json::Dom&)>& visit) {
    visit(node);
    // An object without a list of children is a leaf and ends the recursion.
    if (auto children = node.find("children"); children != node.end())
        for (const auto& child : *children) ForEachNode(child, visit);
}

}  // namespace

TEST(ShippedTexts, EveryFixedLabelOfTheUiTemplatesComesFromASheetKeyInEnglishAndGerman) {
    // A sheet that cannot be opened is not reported here. It leaves the set empty, and then each
    // label's key check below fails.
    std::ifstream sheet(testsupport::ContentFolder() / "localization" / "Main.tsv");
    std::set<std::string> translated;
    for (std::string line; std::getline(sheet, line);) {
        std::vector<std::string> cells;
        std::stringstream row(line);
        // An empty cell in the middle is kept as an empty string, but one at the end of the row is
        // lost: "key, tab, text, tab" gives two cells. The test below therefore needs both the
        // size check and the two checks for empty cells.
        for (std::string cell; std::getline(row, cell, '\t');) cells.push_back(cell);
        if (cells.size() >= 3 && !cells[1].empty() && !cells[2].empty()) translated.insert(cells[0]);
    }
    auto catalog = ReadContentJson("ui/catalog.json");
    ASSERT_TRUE(catalog);
    int keys = 0;
    for (const auto& entry : (*catalog)["assets"]) {
        const std::string file = entry["file"].get<std::string>();
        auto document = ReadContentJson(file);
        ASSERT_TRUE(document) << file;
        ForEachNode(*document, [&](const platform::json::Dom& node) {
            // File and object name for the failure messages, since one run walks through all
            // templates.
            const std::string where = file + " " + node.value("name", std::string("?"));
            for (const auto& component : node.value("components", platform::json::Dom::array())) {
                const std::string type = component.value("type", std::string());
                const auto fields = component.value("fields", platform::json::Dom::object());
                if (type == "Platform.Text") {
                    // A Text without a text field passes as well. Words belong in a LocalizedText
                    // key, so that they change with the language.
                    EXPECT_EQ(fields.value("text", std::string()), "") << where << ": a fixed text in the template";
                }
                if (type == "Vantor.Utils.UI.LocalizedText") {
                    ++keys;
                    EXPECT_TRUE(translated.count(fields.value("key", std::string()))) << where;
                }
            }
        });
    }
    // Keeps the test from passing without having checked anything, for instance if the component
    // type were renamed and no label matched. Each label counts, even when two share a key.
    EXPECT_GE(keys, 10);
}

TEST_F(Shipped, TheWindowsManagerTemplateHoldsItsLayersTopBarTooltipCanvasAndTransitionPanel) {
    auto document = ReadContentJson("ui/manager/windows_manager.json");
    ASSERT_TRUE(document);
    platform::ObjectTreeReader reader(platform::reflect::TypeRegistry::Default(), "UI/WindowsManager");
    GameObject* root = reader.AddRoot(*document, &templatesRoot->transform());
    reader.ReadFields();
    reader.Activate();
    // The log also covers the window templates read by the fixture, so an error in one of those
    // fails this test too.
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
    auto* wm = root->GetComponent<WindowsManager>();
    ASSERT_NE(wm, nullptr);
    std::set<int> types;
    // The argument includes inactive children, so a canvas that starts hidden is checked as well.
    for (RootCanvas* canvas : root->GetComponentsInChildren<RootCanvas>(true)) {
        types.insert(static_cast<int>(canvas->Type()));
        ASSERT_NE(canvas->safeAreaRect.Get(), nullptr);
        EXPECT_TRUE(canvas->safeAreaRect->transform().IsChildOf(&canvas->transform()));
        EXPECT_NE(canvas->GetCanvas(), nullptr);
    }
    // A set drops repeats: this proves that the types 0, 1 and 2 all occur and no other does, not
    // that there are exactly three canvases.
    EXPECT_EQ(types, (std::set<int>{0, 1, 2}));
    ASSERT_NE(wm->topBarObject.Get(), nullptr);
    auto* bar = wm->topBarObject->GetComponent<TopBar>();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->backButton.HasValue());
    ASSERT_NE(wm->transitionPanel.Get(), nullptr);
    // The panel has to start hidden in the template.
    EXPECT_FALSE(wm->transitionPanel->gameObject()->activeSelf());
    EXPECT_NE(wm->tooltipCanvas.Get(), nullptr);
    // The tooltip is given as an address string, while its canvas is a reference to an object
    // within the template.
    EXPECT_EQ(wm->tooltip, "UI/Tooltip");
}
