#pragma once
// The loot-box offer: the open button plays a rewarded ad ("loot_box"); once it was watched the
// box opens (its animation handler, when the window has one) and the result is true. A refused ad
// keeps the window up; closing it answers false.
#include <memory>
#include <string_view>

#include "platform/json/RecordBuilderFwd.h"
#include "ui/adapters/GenericButton.h"
#include "ui/windows/WindowWithResult.h"

namespace qorvane::hypercasual::ui {

class ILootBoxAnimationHandler {
public:
    virtual ~ILootBoxAnimationHandler() = default;
    // Resolves when the opening animation has finished.
    virtual vantor::core::IPromisePtr<> OpenLootBox() = 0;
};

class LootBoxWindow : public vantor::core::WindowWithResult<bool> {
public:
    static constexpr std::string_view kTypeName = "Qorvane.HyperCasual.UI.LootBoxWindow";
    static constexpr std::string_view kModuleName = "Qorvane.HyperCasual";
    static constexpr std::string_view kAddrSingletonFolder = "";
    using Self = LootBoxWindow;

    vantor::core::GenericButton openButton;
    ILootBoxAnimationHandler* lootBoxAnimationHandler = nullptr;

    void WarmUp() override;
    void OnStartShowing() override;
    void HandleCloseButtonClick() override;
    void OnOpenClick();
    vantor::core::IPromisePtr<> OpenLootBox();

    static void Describe(platform::json::RecordBuilder<LootBoxWindow>& record);

private:
    bool opening = false;
    bool warmedUp = false;
};

}  // namespace qorvane::hypercasual::ui
