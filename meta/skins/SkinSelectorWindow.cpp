/*
 * Runs the skin selector: a tab per owner, a page per collection, a preview of the equipped skin,
 * a supplier button and the roll played after a random unlock. Opening the window, switching tabs
 * and refreshing lead to UpdateElements, which restores the owner's remembered page and has
 * UpdateSupplierView fetch the button asynchronously. Skin manager events arrive through
 * subscriptions made in WarmUp, and nothing is drawn until that has found the manager. The roll is
 * a routine held by a handle; a refresh stops it, so the routine drops the handle before
 * refreshing.
 */
#include "meta/skins/SkinSelectorWindow.h"

#include <algorithm>

#include "assets/helpers/ExtensionMethods.h"
#include "assets/misc/ObjectExtensions.h"
#include "assets/views/IViewFactory.h"
#include "kernel/app/App.h"
#include "kernel/promises/Promise.h"
#include "meta/skins/SkinButton.h"
#include "meta/skins/SkinCollectionPanel.h"
#include "meta/skins/SkinLookups.h"
#include "meta/skins/SkinPreview.h"
#include "meta/skins/SkinSupplierView.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/base/Log.h"
#include "platform/json/RecordBuilder.h"
#include "platform/ui/RectTransform.h"
#include "ui/lists/ISelectableSet.h"
#include "ui/windows/IWindowsManager.h"

namespace qorvane::skinmanager {

using shareddata::skins::SkinCollectionLinkPtr;
using shareddata::skins::SkinLinkPtr;
using shareddata::skins::SkinOwnerLinkPtr;

namespace {

std::string PathOf(const std::shared_ptr<vantor::core::Link>& link) { return link ? link->GetPath() : std::string(); }

// Compares by path, so two link objects naming the same asset are equal. Two missing links are
// equal too; a missing and a present one are not.
bool SameLink(const std::shared_ptr<vantor::core::Link>& a, const std::shared_ptr<vantor::core::Link>& b) {
    if (!a || !b) return !a && !b;
    return a->GetPath() == b->GetPath();
}

// An absent, empty or unloaded owner gives an empty list, which the callers handle as an owner
// without pages.
std::vector<SkinCollectionLinkPtr> CollectionsOf(const SkinOwnerLinkPtr& owner) {
    auto asset = owner && !owner->IsEmpty() ? owner->Value() : nullptr;
    return asset ? asset->collections : std::vector<SkinCollectionLinkPtr>{};
}

}  // namespace

std::string SkinSelectorWindow::SkinOwnerTab::Name() const {
    auto asset = Owner && !Owner->IsEmpty() ? Owner->Value() : nullptr;
    return asset ? SkinLookups::Text(asset->nameKey) : std::string();
}

std::shared_ptr<vantor::core::SpriteLink> SkinSelectorWindow::SkinOwnerTab::Icon() const {
    auto asset = Owner && !Owner->IsEmpty() ? Owner->Value() : nullptr;
    return asset ? asset->icon : nullptr;
}

// The handlers registered in WarmUp hold a raw pointer to this window, so both must be removed
// before it is gone.
SkinSelectorWindow::~SkinSelectorWindow() {
    if (skinManager) {
        skinManager->OnSkinEquipped().Unsubscribe(equippedToken);
        skinManager->OnRandomSkinUnlocked().Unsubscribe(randomToken);
    }
}

void SkinSelectorWindow::WarmUp() {
    // The subscriptions are tied to finding the manager, so a second call after success does not
    // add them again.
    if (!skinManager) {
        skinManager = SkinLookups::SkinManager();
        if (skinManager) {
            equippedToken = skinManager->OnSkinEquipped().Subscribe(
                [this](const SkinLinkPtr& skin, const SkinOwnerLinkPtr& owner) { OnSkinEquipped(skin, owner); });
            randomToken = skinManager->OnRandomSkinUnlocked().Subscribe(
                [this](const SkinLinkPtr& skin) { OnRandomSkinUnlocked(skin); });
        } else {
            platform::Log::Error("SkinSelectorWindow: no skin manager");
        }
    }
    vantor::utils::ui::ElementSet* set = collectionsSet.Get();
    // Without a selectable set UpdateElements neither restores a page nor touches the supplier
    // button.
    selectableSet = set ? set->GetComponent<vantor::core::ISelectableSet>() : nullptr;
    if (selectableSet)
        selectableSet->AddOnSelectionChanged(platform::ListenerKey{this, 0},
                                             [this](int index) { OnSkinCollectionSelectionChanged(index); });
}

void SkinSelectorWindow::OnStartShowing() {
    Window::OnStartShowing();
    // WarmUp may have run before a manager could be found, so it is tried again; if that fails
    // too, the window stays unfilled.
    if (!skinManager) WarmUp();
    if (!skinManager) return;
    vantor::utils::ui::Toolbar* bar = toolbar.Get();
    // Tabs are built once, on the first showing that has a manager; later showings reuse them and
    // the toolbar's current selection.
    if (!tabsMade) {
        tabsMade = true;
        tabs.clear();
        std::vector<std::shared_ptr<vantor::utils::ui::ITab>> asTabs;
        for (const SkinOwnerLinkPtr& owner : skinManager->GetOwners()) {
            tabs.push_back(std::make_shared<SkinOwnerTab>(owner));
            asTabs.push_back(tabs.back());
        }
        if (bar) {
            // The first tab is selected before the listener is attached, so this setup does not
            // reach OnSelectedTabChanged; the call to UpdateElements below fills the page instead.
            bar->SetUp(asTabs, 0);
            bar->SelectedTab().AddOnValueChanged(platform::ListenerKey{this, 0},
                                                 [this](int index) { OnSelectedTabChanged(index); });
        }
    }
    // Repeated on every showing, since skins may have been obtained or equipped while the window
    // was closed.
    UpdateElements(SelectedOwner());
}

void SkinSelectorWindow::OnStartHiding() {
    Window::OnStartHiding();
    StopRoll();
}

// Turns the toolbar's value into a valid index into tabs: with 3 tabs a value of 5 gives 0, and
// with no tabs the result is -1. The cast is there to read the value from a const method.
int SkinSelectorWindow::SelectedTab() const {
    vantor::utils::ui::Toolbar* bar = toolbar.Get();
    const int index = bar ? const_cast<vantor::utils::ui::Toolbar*>(bar)->SelectedTab().Value() : 0;
    return index >= 0 && index < static_cast<int>(tabs.size()) ? index : (tabs.empty() ? -1 : 0);
}

SkinOwnerLinkPtr SkinSelectorWindow::SelectedOwner() const {
    const int index = SelectedTab();
    return index >= 0 ? tabs[static_cast<size_t>(index)]->Owner : nullptr;
}

// Ends the routine and clears its handle; called on hiding and before a page is rebuilt, so a roll
// does not go on over replaced buttons.
void SkinSelectorWindow::StopRoll() {
    platform::StopRoutine(randomSkinRollRoutine);
    randomSkinRollRoutine.Reset();
}

// Clears the handle but lets the routine run on. The roll calls this on itself before RefreshPage,
// which would otherwise stop it through StopRoll.
void SkinSelectorWindow::ForgetRoll() { randomSkinRollRoutine.Reset(); }

// Takes the same path as a tab change, so it also stops a running roll.
void SkinSelectorWindow::RefreshPage() {
    const int index = SelectedTab();
    if (index >= 0) OnSelectedTabChanged(index);
}

void SkinSelectorWindow::OnSelectedTabChanged(int tabIndex) {
    StopRoll();
    if (tabIndex < 0 || tabIndex >= static_cast<int>(tabs.size())) return;
    UpdateElements(tabs[static_cast<size_t>(tabIndex)]->Owner);
}

void SkinSelectorWindow::UpdateElements(const SkinOwnerLinkPtr& selectedOwner) {
    if (!skinManager || !selectedOwner) return;
    const std::vector<SkinCollectionLinkPtr> collections = CollectionsOf(selectedOwner);
    if (selectableSet) {
        // Remembers the page per owner, starting at 0: an owner left on page 2 opens on page 2
        // again after a visit to another tab.
        auto [cached, fresh] = selectionCache.try_emplace(PathOf(selectedOwner), 0);
        (void)fresh;
        selectableSet->SetSelectedIndex(cached->second);
        // The index is read back from the set, and the supplier is updated here directly because
        // the selection handler does nothing while the window is not shown. A page outside the
        // list, as with an owner without collections, hides the container.
        const int page = selectableSet->SelectedIndex();
        if (page >= 0 && page < static_cast<int>(collections.size()))
            UpdateSupplierView(collections[static_cast<size_t>(page)]);
        else if (platform::ui::RectTransform* container = supplierContainer.Get())
            container->gameObject()->SetActive(false);
    }
    if (vantor::utils::ui::ElementSet* set = collectionsSet.Get())
        set->SetUp<SkinCollectionPanel, SkinCollectionLinkPtr>(collections);
    if (SkinPreview* preview = equippedSkinPreview.Get()) {
        SkinLinkPtr equipped = skinManager->GetEquippedSkin(selectedOwner);
        auto [purchased, isEquipped, hidden] = skinManager->GetSkinInfo(equipped);
        (void)hidden;
        preview->SetUp(equipped, purchased, isEquipped);
    }
}

void SkinSelectorWindow::OnSkinCollectionSelectionChanged(int index) {
    // Changes made while the window is not shown are ignored, so they cannot overwrite the
    // remembered page.
    if (!IsShown()) return;
    SkinOwnerLinkPtr owner = SelectedOwner();
    if (!owner) return;
    selectionCache[PathOf(owner)] = index;
    const std::vector<SkinCollectionLinkPtr> collections = CollectionsOf(owner);
    if (index >= 0 && index < static_cast<int>(collections.size()))
        UpdateSupplierView(collections[static_cast<size_t>(index)]);
}

vantor::core::IViewFactory* SkinSelectorWindow::Views() const {
    if (viewFactory) return viewFactory;
    vantor::core::App* app = vantor::core::App::Core();
    return app ? app->Views<vantor::core::IViewFactory>() : nullptr;
}

// Shows the button of the collection's supplier, or hides the container when there is no usable
// supplier or when a random collection has nothing left to win. The button arrives through a
// callback, so supplierCollection records which collection is currently awaited.
void SkinSelectorWindow::UpdateSupplierView(const SkinCollectionLinkPtr& collectionLink) {
    platform::ui::RectTransform* container = supplierContainer.Get();
    if (!container || !skinManager) return;
    auto collection = collectionLink && !collectionLink->IsEmpty() ? collectionLink->Value() : nullptr;
    auto supplier = collection && collection->supplier && !collection->supplier->IsEmpty()
                        ? collection->supplier->Value()
                        : nullptr;
    auto prefab = supplier ? supplier->ButtonPrefab() : nullptr;
    if (!collection || !supplier || !prefab || prefab->IsEmpty() ||
        (collection->canUnlockRandomSkin && !skinManager->IsRandomSkinAvailable(collectionLink))) {
        container->gameObject()->SetActive(false);
        // With the awaited path cleared, a button still on its way no longer matches and goes back
        // to its pool on arrival.
        supplierCollection.clear();
        return;
    }
    container->gameObject()->SetActive(true);
    // Clears the container before the next button is requested, so two suppliers' buttons do not
    // show together.
    for (auto& [path, cached] : suppliersViewCache)
        if (SkinSupplierView* view = cached.Get(); view && view->Active()) view->ReturnToPool();

    vantor::core::IViewFactory* views = Views();
    if (!views) {
        platform::Log::Error("SkinSelectorWindow: no view factory for the supplier button");
        return;
    }
    // Must be set before the request, because the callback may run within CreateAsync and compares
    // against it.
    supplierCollection = PathOf(collectionLink);
    const std::string supplierPath = PathOf(collection->supplier);
    // A weak handle: if the window is destroyed before the button arrives, the callback finds null
    // and returns the view to its pool.
    platform::Ref<SkinSelectorWindow> self(this);
    // The pool hands back the cached view (at once once its template is loaded).
    views->CreateAsync<SkinSupplierView>(
        prefab,
        [self, collectionLink, supplierPath](SkinSupplierView* view) {
            if (!view) return;
            SkinSelectorWindow* window = self.Get();
            if (!window) {
                view->ReturnToPool();
                return;
            }
            window->suppliersViewCache[supplierPath] = platform::Ref<SkinSupplierView>(view);
            // The page may have changed during the wait. If collection A was requested and then B,
            // the awaited path is B's, so A's button is not placed.
            if (window->supplierCollection != PathOf(collectionLink)) {
                view->ReturnToPool();
                return;
            }
            window->Place(*view, collectionLink);
        },
        [](const std::exception_ptr& error) { platform::Log::Exception(error); });
}

// Resets the local placement left from earlier use and stretches the view over the container when
// it has a rect transform; Init comes last, once the view is in position.
void SkinSelectorWindow::Place(SkinSupplierView& view, const SkinCollectionLinkPtr& collection) {
    platform::ui::RectTransform* container = supplierContainer.Get();
    if (!container) return;
    platform::Transform& t = view.transform();
    t.SetParent(container, false);
    t.SetLocalScale({1, 1, 1});
    t.SetLocalPosition({0, 0, 0});
    t.SetLocalRotation(platform::Quaternion::identity());
    if (auto* rect = dynamic_cast<platform::ui::RectTransform*>(&t)) vantor::core::ObjectExtensions::FitParent(*rect);
    view.Init(collection);
}

SkinSupplierView* SkinSelectorWindow::ShownSupplierView() const {
    platform::ui::RectTransform* container = supplierContainer.Get();
    if (!container || !container->gameObject()->activeInHierarchy()) return nullptr;
    // The cache also holds views that went back to their pool, so a view counts as shown just when
    // it is active and still sits under the container.
    for (const auto& [path, cached] : suppliersViewCache)
        if (SkinSupplierView* view = cached.Get();
            view && view->gameObject()->activeSelf() && view->transform().parent() == container)
            return view;
    return nullptr;
}

SkinCollectionPanel* SkinSelectorWindow::SelectedPanel() const {
    vantor::utils::ui::ElementSet* set = collectionsSet.Get();
    if (!set) return nullptr;
    // Uses the page index as an index into the active panels, which relies on the panels standing
    // in page order. Without a selectable set the first panel is taken.
    const int index = selectableSet ? selectableSet->SelectedIndex() : 0;
    auto panels = set->GetActiveElements<SkinCollectionPanel>();
    return index >= 0 && index < static_cast<int>(panels.size()) ? panels[static_cast<size_t>(index)] : nullptr;
}

void SkinSelectorWindow::OnSkinEquipped(const SkinLinkPtr& /*skin*/, const SkinOwnerLinkPtr& owner) {
    // While the window is closed, an equip moves the toolbar to that owner's tab, so the next
    // opening starts there.
    if (!IsShown()) {
        vantor::utils::ui::Toolbar* bar = toolbar.Get();
        if (!bar) return;
        for (size_t i = 0; i < tabs.size(); ++i)
            if (SameLink(tabs[i]->Owner, owner)) {
                bar->SetSelected(static_cast<int>(i));
                return;
            }
        return;
    }
    // A refresh would cut the roll short; the roll refreshes the page itself when it ends.
    if (!Rolling()) RefreshPage();
}

void SkinSelectorWindow::OnRandomSkinUnlocked(const SkinLinkPtr& skin) {
    if (!IsShown()) return;
    // A second unlock during a roll first refreshes the page, which stops the old roll and redraws
    // the buttons it had highlighted; then the new roll starts.
    if (Rolling()) RefreshPage();
    randomSkinRollRoutine = platform::StartRoutine(*this, RandomSkinRollRoutine(skin));
}

// Runs on the window, so it stops when the window's object is deactivated; buttons are held as
// weak handles and looked at after every wait.
platform::Routine SkinSelectorWindow::RandomSkinRollRoutine(SkinLinkPtr skin) {
    // The skin parameter is taken by value because the routine outlives the call that started it,
    // and a reference could dangle after the first wait. The buffer gathers the candidates: the
    // won skin and the page's unpurchased skins without a supplier of their own.
    skinButtonsBuffer.clear();
    platform::Ref<SkinButton> rolled;
    if (SkinCollectionPanel* panel = SelectedPanel(); panel && panel->SkinSet()) {
        for (SkinButton* button : panel->SkinSet()->GetActiveElements<SkinButton>()) {
            if (!button) continue;
            button->SetEquipped(false);
            // The won skin is matched before the purchase check, which would leave it out once its
            // purchase is recorded.
            if (SameLink(button->Skin(), skin)) {
                rolled.Reset(button);
                skinButtonsBuffer.emplace_back(button);
                continue;
            }
            auto [purchased, equipped, hidden] = skinManager->GetSkinInfo(button->Skin());
            (void)equipped;
            (void)hidden;
            auto asset = button->Skin() && !button->Skin()->IsEmpty() ? button->Skin()->Value() : nullptr;
            const bool ownSupplier = asset && asset->customSupplier && !asset->customSupplier->IsEmpty();
            if (!purchased && !ownSupplier) skinButtonsBuffer.emplace_back(button);
        }
    }
    // No button for the won skin on this page: nothing to roll; the page shows the outcome.
    if (!rolled.Get()) {
        ForgetRoll();
        RefreshPage();
        co_return;
    }
    vantor::core::ExtensionMethods::Shuffle(skinButtonsBuffer);
    // The won button is in the buffer, so a single entry is that button and there is nothing to
    // roll between. The loop below also needs this exit: with one entry it could never pick a
    // different button.
    if (skinButtonsBuffer.size() == 1) {
        rolled->PlayUnlockAnimation();
        ForgetRoll();
        RefreshPage();
        co_return;
    }

    float delay = kRollFirstDelay;
    platform::Ref<SkinButton> highlighted;
    do {
        if (SkinButton* previous = highlighted.Get()) previous->SetEquipped(false);
        platform::Ref<SkinButton> next;
        // Draws again until the pick differs from the lit button, so the highlight visibly moves
        // at each step. On the first step, or when the lit button has been destroyed, the first
        // pick is accepted.
        do {
            next = vantor::core::ExtensionMethods::Random(skinButtonsBuffer);
        } while (highlighted.Get() && next.Get() == highlighted.Get());
        highlighted = next;
        if (SkinButton* shown = highlighted.Get()) shown->SetEquipped(true);
        // The delay grows before it is waited for, so the first wait is already longer than
        // kRollFirstDelay. With a first delay of 0.1 and a slow-down of 0.5 the waits would be
        // 0.15, 0.225 and so on. Both constants must be positive or the loop would not reach
        // kRollLastDelay.
        delay += delay * kRollSlowDown;
        co_await platform::WaitForSeconds(delay);
    } while (delay < kRollLastDelay);

    if (SkinButton* last = highlighted.Get()) last->SetEquipped(false);
    // The highlight jumps to the won button wherever the random steps ended; the picks are for
    // show and do not affect the outcome.
    if (SkinButton* won = rolled.Get()) won->SetEquipped(true);
    co_await platform::WaitForSeconds(kRollLandingWait);
    // Looked up again because the button may have been destroyed during the landing wait.
    if (SkinButton* won = rolled.Get()) won->PlayUnlockAnimation();
    // Forgotten first: the refresh stops a running roll, and this one must end by itself.
    ForgetRoll();
    RefreshPage();
}

void SkinSelectorWindow::Describe(platform::json::RecordBuilder<SkinSelectorWindow>& record) {
    record.Base<vantor::core::Window>()
        .Field("equippedSkinPreview", &SkinSelectorWindow::equippedSkinPreview)
        .Field("toolbar", &SkinSelectorWindow::toolbar)
        .Field("collectionsSet", &SkinSelectorWindow::collectionsSet)
        .Field("supplierContainer", &SkinSelectorWindow::supplierContainer);
}

void OpenSkinSelectorButton::OnPointerClick(platform::ui::PointerEventData& /*eventData*/) {
    // Without a windows manager the click is logged and nothing opens.
    vantor::core::IWindowsManager* windows = vantor::core::IWindowsManager::OrAppWindows(windowsManager);
    if (!windows) {
        platform::Log::Error("Cannot show the skin selector: no windows manager");
        return;
    }
    windows->Show<SkinSelectorWindow>();
}

void OpenSkinSelectorButton::Describe(platform::json::RecordBuilder<OpenSkinSelectorButton>& record) {
    record.Base<platform::Component>();
}

}  // namespace qorvane::skinmanager
