#pragma once
// The bar shared by the full-screen windows that ask for it. It only enables and disables its
// canvas; moving it in and out is the windows manager's business. Its back button follows the
// last full-screen window about to show.
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "ui/adapters/GenericButton.h"
#include "ui/windows/ITopBar.h"

namespace platform::ui {
class Canvas;
}

namespace vantor::core {

class IWindowsManager;

class TopBar : public platform::Component, public ITopBar {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }
    static constexpr std::string_view kTypeName = "Vantor.Core.Windows.TopBar";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<TopBar>& record);

    void Init() override;
    bool IsShown() const override { return shown; }
    void SetIsShown(bool value) override;
    platform::ui::RectTransform* LayoutRect() const override { return layoutRect.Get(); }
    virtual void Hide();
    virtual void Show();
    // Runs once the app's modules are ready: follows the windows about to show.
    virtual void OnInit();
    // The manager whose windows the bar follows (the App's windows module when not set).
    void SetWindowsManager(IWindowsManager* manager) { windowsManager = manager; }

    GenericButton backButton;

private:
    IWindowsManager* Manager() const;
    platform::Ref<platform::ui::Canvas> canvas;
    platform::Ref<platform::ui::RectTransform> layoutRect;
    bool shown = false;
    IWindowsManager* windowsManager = nullptr;
};

}  // namespace vantor::core
