#pragma once
// The skin selector (found by type at "Windows/SkinSelectorWindow"): one tab per skin owner, one
// carousel page per skin collection, the owner's equipped skin, and the button of the current
// collection's supplier, which pays for a random skin of it. After a random skin is obtained the
// page rolls: the highlight (each button's equipped look) jumps between the page's locked
// candidates, slowing down, then lands on the won skin, which plays its unlock bounce. The roll
// waits on game time and stops with the hidden window, on a tab change and on a new random unlock.
//
// All skin state is the skin manager's; the window only reads it and calls it. Tabs are built on
// the first show, the page per owner is remembered for the process, and there is one pooled
// button view per supplier asset.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "meta/skins/ISkinManager.h"
#include "meta/skins/SkinLinks.h"
#include "platform/base/Event.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/runtime/Routine.h"
#include "platform/ui/EventInterfaces.h"
#include "ui/lists/ElementSet.h"
#include "ui/lists/ITab.h"
#include "ui/lists/Toolbar.h"
#include "ui/windows/Window.h"

namespace platform::ui {
class RectTransform;
}
namespace vantor::core {
class ISelectableSet;
class IWindowsManager;
class IViewFactory;
}  // namespace vantor::core

namespace qorvane::skinmanager {

class SkinButton;
class SkinCollectionPanel;
class SkinPreview;
class SkinSupplierView;

class SkinSelectorWindow : public vantor::core::Window {
public:
    static constexpr std::string_view kTypeName = "Qorvane.SkinManager.SkinSelectorWindow";
    static constexpr std::string_view kModuleName = "Qorvane.SkinManager";
    static constexpr std::string_view kAddrSingletonFolder = "Windows";
    using Self = SkinSelectorWindow;
    // The roll: the first wait, the growth of each wait, the wait at which it stops, the wait on
    // the won skin.
    static constexpr float kRollFirstDelay = 0.02f;
    static constexpr float kRollSlowDown = 0.05f;
    static constexpr float kRollLastDelay = 0.15f;
    static constexpr float kRollLandingWait = 0.15f;

    // A tab of the owners' toolbar.
    class SkinOwnerTab : public vantor::utils::ui::ITab {
    public:
        explicit SkinOwnerTab(shareddata::skins::SkinOwnerLinkPtr owner) : Owner(std::move(owner)) {}
        // The localized text of the owner's nameKey.
        std::string Name() const override;
        std::shared_ptr<vantor::core::SpriteLink> Icon() const override;
        shareddata::skins::SkinOwnerLinkPtr Owner;
    };

    platform::Ref<SkinPreview> equippedSkinPreview;
    platform::Ref<vantor::utils::ui::Toolbar> toolbar;
    platform::Ref<vantor::utils::ui::ElementSet> collectionsSet;
    platform::Ref<platform::ui::RectTransform> supplierContainer;
    // Where supplier buttons come from; the App's view factory when not set.
    vantor::core::IViewFactory* viewFactory = nullptr;

    ~SkinSelectorWindow() override;

    void WarmUp() override;
    void OnStartShowing() override;
    void OnStartHiding() override;

    void OnSelectedTabChanged(int tabIndex);
    void OnSkinCollectionSelectionChanged(int index);
    void OnSkinEquipped(const shareddata::skins::SkinLinkPtr& skin, const shareddata::skins::SkinOwnerLinkPtr& owner);
    void OnRandomSkinUnlocked(const shareddata::skins::SkinLinkPtr& skin);
    void UpdateElements(const shareddata::skins::SkinOwnerLinkPtr& selectedOwner);
    void UpdateSupplierView(const shareddata::skins::SkinCollectionLinkPtr& collectionLink);

    bool Rolling() const { return randomSkinRollRoutine.IsRunning(); }
    const std::vector<std::shared_ptr<SkinOwnerTab>>& Tabs() const { return tabs; }
    // The supplier button shown now, or null.
    SkinSupplierView* ShownSupplierView() const;
    // The panel of the carousel's page (the first page without a carousel), or null.
    SkinCollectionPanel* SelectedPanel() const;

    static void Describe(platform::json::RecordBuilder<SkinSelectorWindow>& record);

private:
    platform::Routine RandomSkinRollRoutine(shareddata::skins::SkinLinkPtr skin);
    void StopRoll();
    void ForgetRoll();
    void RefreshPage();
    int SelectedTab() const;
    shareddata::skins::SkinOwnerLinkPtr SelectedOwner() const;
    vantor::core::IViewFactory* Views() const;
    void Place(SkinSupplierView& view, const shareddata::skins::SkinCollectionLinkPtr& collection);

    std::shared_ptr<core::ISkinManager> skinManager;
    vantor::core::ISelectableSet* selectableSet = nullptr;
    std::vector<std::shared_ptr<SkinOwnerTab>> tabs;
    std::map<std::string, int> selectionCache;                                  // by owner path
    std::map<std::string, platform::Ref<SkinSupplierView>> suppliersViewCache;  // by supplier path
    platform::RoutineHandle randomSkinRollRoutine;
    std::vector<platform::Ref<SkinButton>> skinButtonsBuffer;
    // The collection whose supplier button is wanted now (a late view of another is put back).
    std::string supplierCollection;
    platform::SubscriptionToken equippedToken = 0, randomToken = 0;
    bool tabsMade = false;
};

// A pointer-click component that shows the skin selector.
class OpenSkinSelectorButton : public platform::Component, public platform::ui::IPointerClickHandler {
public:
    static constexpr std::string_view kTypeName = "Qorvane.SkinManager.OpenSkinSelectorButton";
    static constexpr std::string_view kModuleName = "Qorvane.SkinManager";
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }
    // The windows the selector is shown on (the App's when not set).
    vantor::core::IWindowsManager* windowsManager = nullptr;
    void OnPointerClick(platform::ui::PointerEventData& eventData) override;
    static void Describe(platform::json::RecordBuilder<OpenSkinSelectorButton>& record);
};

}  // namespace qorvane::skinmanager
