// The toolkit's shipped window templates: read with the registered types, shown through the
// windows manager with their parts wired to the copy, texts from sheet keys.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <variant>

#include "platform/assets/ObjectTreeReader.h"
#include "platform/gfx/DrawList.h"
#include "platform/json/JsonText.h"
#include "platform/ui/UiRenderer.h"
#include "platform/ui/Button.h"
#include "tests/support/Catalog.h"
#include "tests/ui/toolkit/ToolkitFixture.h"
#include "ui/adapters/LocalizedText.h"
#include "ui/toolkit/AdLoadingWindow.h"
#include "ui/toolkit/HyperLink.h"
#include "ui/toolkit/PrivacyPolicyWindow.h"
#include "ui/toolkit/ProcessWindow.h"
#include "ui/widgets/SimpleToggle.h"

using namespace toolkittest;
using namespace qorvane::utils::ui;

namespace {

using testsupport::ReadContentJson;

// Reads three templates from the shipped catalog instead of building them in code. Init comes
// after the loop, when the templates are stored under their addresses.
struct ShippedToolkit : ToolkitFixture {
    ShippedToolkit() {
        auto catalog = ReadContentJson("ui/catalog.json");
        // gtest's ASSERT macros cannot be used in a constructor, so a failed read is noted with
        // EXPECT and then left by return, or by continue for a single file.
        EXPECT_TRUE(catalog);
        if (!catalog) return;
        for (const auto& entry : (*catalog)["assets"]) {
            const std::string address = entry["address"].get<std::string>();
            // ProcessWindow has no "Windows/" prefix, and its test passes a WindowLink with this
            // exact address, while the other two windows are requested by type alone.
            if (address != "Windows/AdLoadingWindow" && address != "ProcessWindow" && address != "Windows/PrivacyPolicyWindow")
                continue;
            auto document = ReadContentJson(entry["file"].get<std::string>());
            EXPECT_TRUE(document) << address;
            if (!document) continue;
            platform::ObjectTreeReader reader(platform::reflect::TypeRegistry::Default(), address);
            // The tree is built first, then its fields are read, then it is activated, so the
            // parts a field refers to exist by then and no component becomes active with unread
            // fields.
            GameObject* root = reader.AddRoot(*document, &templatesRoot->transform());
            reader.ReadFields();
            reader.Activate();
            // Without a root the entry is null, and dynamic_cast on it gives null, so the first
            // test fails for that address.
            templates[address] = root ? root->GetComponent<Window>() : nullptr;
        }
        Init();
    }
    // The sheet keys of the window's labels, in tree order.
    static std::vector<std::string> Keys(Window* w) {
        std::vector<std::string> keys;
        for (auto* text : w->gameObject()->GetComponentsInChildren<vantor::utils::ui::LocalizedText>(true))
            keys.push_back(text->key);
        return keys;
    }
};

}  // namespace

TEST_F(ShippedToolkit, EveryTemplateReadsAndNamesItsClass) {
    // The log already holds what the constructor's reading produced, so zero entries cover all
    // three files.
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
    EXPECT_EQ(log->Count(LogLevel::Warning), 0u);
    EXPECT_TRUE(dynamic_cast<AdLoadingWindow*>(templates["Windows/AdLoadingWindow"]));
    EXPECT_TRUE(dynamic_cast<ProcessWindow*>(templates["ProcessWindow"]));
    EXPECT_TRUE(dynamic_cast<PrivacyPolicyWindow*>(templates["Windows/PrivacyPolicyWindow"]));
}

TEST_F(ShippedToolkit, TheAdLoadingWindowAsksAndClosesWithItsOwnButton) {
    auto ads = std::make_shared<ScriptedAds>();
    std::optional<bool> result;
    manager->Show<AdLoadingWindow, AdLoadingWindow::Args, bool>(AdLoadingWindow::Args{"fortune_wheel", ads, 0, nullptr})
        ->Done([&](const bool& r) { result = r; });
    Settle();
    AdLoadingWindow* w = Fetch<AdLoadingWindow>();
    ASSERT_TRUE(w && w->IsShown());
    EXPECT_EQ(ads->placements, std::vector<std::string>{"fortune_wheel"});
    EXPECT_EQ(Keys(w), (std::vector<std::string>{"#loading_ad", "#close_mark"}));
    ASSERT_NE(w->closeButton.Get(), nullptr);
    // A reference still pointing at the template's button would pass the null check above but fail
    // here, as that button lies outside the shown window's tree.
    EXPECT_TRUE(w->closeButton->transform().IsChildOf(&w->transform()));
    w->closeButton->onClick.Raise();
    EXPECT_EQ(result, std::optional<bool>(false));
    Settle();
    EXPECT_FALSE(w->IsShown());
}

TEST_F(ShippedToolkit, TheProcessWindowShowsItsErrorPanelOnAFailure) {
    WindowLink link("ProcessWindow");
    // Stays unsettled until the Reject below, so the window can be checked in its working state
    // first.
    auto work = Promise<>::Create();
    manager->Show<ProcessWindow, IPromisePtr<>>(work, &link);
    Settle();
    ProcessWindow* w = Fetch<ProcessWindow>(&link);
    ASSERT_TRUE(w && w->IsShown());
    // The references are checked together before the first one is followed, since a missing one
    // would crash the checks below instead of failing the test.
    ASSERT_TRUE(w->errorPanel.Get() && w->processPanel.Get() && w->progressIcon.Get() && w->closeButton.Get());
    EXPECT_TRUE(w->errorPanel->transform().IsChildOf(&w->transform()));
    EXPECT_TRUE(w->processPanel->activeSelf());
    EXPECT_FALSE(w->errorPanel->activeSelf());
    // No close button while the work runs; it appears together with the error panel.
    EXPECT_FALSE(w->closeButton->gameObject()->activeSelf());
    work->Reject(std::make_exception_ptr(std::runtime_error("offline")));
    EXPECT_TRUE(w->errorPanel->activeSelf());
    EXPECT_TRUE(w->closeButton->gameObject()->activeSelf());
    EXPECT_FALSE(w->progressIcon->gameObject()->activeSelf());
}

TEST_F(ShippedToolkit, TheConsentWindowWiresItsToggleTextAndAcceptButton) {
    std::optional<bool> result;
    manager
        ->Show<PrivacyPolicyWindow, PrivacyPolicyWindow::Args, bool>(
            PrivacyPolicyWindow::Args{false, "Read our <link=\"https://example.com/privacy\">privacy policy</link>."})
        ->Done([&](const bool& r) { result = r; });
    Settle();
    PrivacyPolicyWindow* w = Fetch<PrivacyPolicyWindow>();
    ASSERT_TRUE(w && w->IsShown());
    ASSERT_TRUE(w->privacyText.Get() && w->agreementToggle.Get() && w->acceptButton.Get());
    EXPECT_EQ(w->privacyText->Text()->links().size(), 1u);
    EXPECT_TRUE(w->agreementToggle->transform().IsChildOf(&w->transform()));
    EXPECT_EQ(Keys(w), (std::vector<std::string>{"#privacy_title", "#privacy_agree", "#accept"}));
    // Its labels show the sheet's texts and the window draws them.
    for (auto* text : w->gameObject()->GetComponentsInChildren<vantor::utils::ui::LocalizedText>(true))
        EXPECT_EQ(text->GetComponent<platform::ui::Text>()->text(), "en:" + text->key);
    platform::gfx::DrawList list;
    platform::ui::UiRenderer::DrawAll(list);
    // Joins the glyphs of all runs in drawing order. The cast to char suits the ASCII texts
    // searched for and would mangle other characters.
    std::string drawn;
    for (const auto& command : list.Commands())
        if (auto* run = std::get_if<platform::gfx::GlyphRunCommand>(&command))
            for (const auto& glyph : run->glyphs) drawn += static_cast<char>(glyph.codepoint);
    EXPECT_NE(drawn.find("en:#privacy_title"), std::string::npos) << drawn;
    // The word ends the link and the full stop follows its closing tag, so the two are adjacent
    // only if the tag is not drawn.
    EXPECT_NE(drawn.find("policy."), std::string::npos) << drawn;
    // Acceptance is blocked until the toggle is on; one Toggle changes the toggle's state object
    // and the button together.
    EXPECT_FALSE(w->acceptButton->interactable());
    EXPECT_FALSE(w->agreementToggle->enabledStateObject->activeSelf());
    w->agreementToggle->Toggle();
    EXPECT_TRUE(w->agreementToggle->enabledStateObject->activeSelf());
    EXPECT_TRUE(w->acceptButton->interactable());
    w->acceptButton->onClick.Raise();
    EXPECT_EQ(result, std::optional<bool>(true));
}
