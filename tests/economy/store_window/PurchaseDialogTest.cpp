/*
 * Drives purchases of a simulated store through a dialog window and checks which outcome each kind
 * of answer gives. The fixture builds the dialog template, initialises the store with one product,
 * and then hands it a confirmer made on the window manager. A test calls Purchase, answers or
 * hides the window that Shown finds, and then calls Settle and RunDue, so that work the store put
 * off runs and the outcome is recorded before it is compared.
 */
#include <gtest/gtest.h>

#include "economy/store/WindowPurchaseConfirmer.h"
#include "platform/sdk/store/SimulatedStore.h"
#include "tests/ui/windows/LocalizedWindowsFixture.h"
#include "tests/ui/windows/WindowsFixture.h"
#include "ui/adapters/ButtonWrapper.h"
#include "ui/adapters/RichTextWrapper.h"
#include "ui/standard/DialogWindow.h"
#include "ui/standard/StandardWindowTypes.h"

namespace {

using namespace wintest;
using platform::sdk::PurchaseState;
using vantor::utils::ui::DialogWindow;

// The store's purchases in the window: the game's dialog asks, the player's answer decides.
struct PurchaseDialog : LocalizedWindowsFixture {
    DialogWindow* prefab = nullptr;
    // Work the store asked to have run later. Its delay is ignored, and nothing here runs until
    // RunDue is called.
    std::vector<std::function<void()>> due;
    std::unique_ptr<platform::sdk::SimulatedStore> store;
    std::unique_ptr<qorvane::core::store::WindowPurchaseConfirmer> confirmer;
    std::vector<std::string> outcomes;

    PurchaseDialog() {
        vantor::utils::ui::RegisterStandardWindowTypes();
        auto& r = platform::reflect::TypeRegistry::Default();
        // The default registry outlives a single test while this constructor runs for each one, so
        // a type is registered only when it is absent.
        if (!r.Find<qorvane::utils::ui::RichTextWrapper>())
            platform::json::RegisterRecord<qorvane::utils::ui::RichTextWrapper>(r).Base<platform::Component>();
        if (!r.Find<vantor::utils::ui::ButtonWrapper>())
            platform::json::RegisterRecord<vantor::utils::ui::ButtonWrapper>(r).Base<platform::ui::Button>();
        prefab = Template<DialogWindow>(false, false, "Windows/DialogWindow");
        prefab->messageText.SetTarget(Label(prefab, "Message"));
        prefab->yesButton.Reset(Child(prefab, "Yes")->AddComponent<vantor::utils::ui::ButtonWrapper>());
        prefab->cancelButton.Reset(Child(prefab, "Cancel")->AddComponent<vantor::utils::ui::ButtonWrapper>());
        Init();
        platform::sdk::SimulatedStoreSettings settings;
        platform::sdk::StoreProduct coins;
        coins.id = "coins_500";
        coins.kind = platform::sdk::StoreProductKind::Consumable;
        coins.title = "500 coins";
        coins.priceText = "0,99 EUR";
        settings.products.push_back(coins);
        store = std::make_unique<platform::sdk::SimulatedStore>(
            settings, std::filesystem::path(),
            [this](float, std::function<void()> action) { due.push_back(std::move(action)); },
            [] { return int64_t(0); });
        store->Initialize(nullptr);
        // Runs what Initialize queued, so that a test begins with an empty queue.
        RunDue();
        confirmer = std::make_unique<qorvane::core::store::WindowPurchaseConfirmer>(*manager);
        store->confirmer = confirmer.get();
    }
    void RunDue() {
        while (!due.empty()) {
            // The batch is moved out first because an action may queue another one, and growing
            // the vector under the loop would invalidate its iterators. The outer loop then takes
            // the newcomers.
            auto next = std::move(due);
            due.clear();
            for (auto& action : next) action();
        }
    }
    // Gives null for a hidden window as well as for none, so null means that no dialog is open.
    DialogWindow* Shown() {
        WindowLink link("Windows/DialogWindow");
        DialogWindow* window = Fetch<DialogWindow>(&link);
        return window && window->IsShown() ? window : nullptr;
    }
    void Purchase() {
        // Any state other than Purchased is recorded as "cancelled".
        store->Purchase("coins_500", [this](const platform::sdk::PurchaseOutcome& o) {
            outcomes.push_back(o.state == PurchaseState::Purchased ? "purchased" : "cancelled");
        });
        Settle();
    }
};

TEST_F(PurchaseDialog, YesBuysCancelOrClosingCancels) {
    Purchase();
    DialogWindow* dialog = Shown();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->messageText.Text(), "en:500 coins\n0,99 EUR");
    dialog->yesButton->onClick.Raise();
    Settle();
    RunDue();
    EXPECT_EQ(outcomes, (std::vector<std::string>{"purchased"}));
    EXPECT_EQ(Shown(), nullptr);

    Purchase();
    ASSERT_NE(Shown(), nullptr);
    Shown()->cancelButton->onClick.Raise();
    Settle();
    RunDue();
    // Closed without an answer: cancelled as well.
    Purchase();
    ASSERT_NE(Shown(), nullptr);
    Shown()->Hide();
    Settle();
    RunDue();
    EXPECT_EQ(outcomes, (std::vector<std::string>{"purchased", "cancelled", "cancelled"}));
}

}  // namespace
