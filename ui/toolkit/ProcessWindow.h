#pragma once
// A busy window bound to a promise: a turning spinner while the promise is pending, hidden when it
// resolves, an error panel with the close button when it rejects. Only the promise of the latest
// show counts: a promise of an earlier show that settles later changes nothing.
#include <memory>
#include <string_view>

#include "kernel/promises/IPromise.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "ui/windows/WindowWithArgs.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace qorvane::utils::ui {

class ProcessWindow : public vantor::core::WindowWithArgs<vantor::core::IPromisePtr<>> {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::Update; }
    static constexpr std::string_view kTypeName = "Qorvane.Utils.UI.ProcessWindow";
    static constexpr std::string_view kModuleName = "Qorvane.Utils";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<ProcessWindow>& record);
    using Self = ProcessWindow;

    // Degrees per second of real time.
    static constexpr float kSpinSpeed = 360;

    using WindowWithArgs::OnStartShowing;
    void OnStartShowing(const vantor::core::IPromisePtr<>& promise) override;
    void Update() override;

    platform::Ref<platform::GameObject> errorPanel;
    platform::Ref<platform::Transform> progressIcon;
    platform::Ref<platform::GameObject> processPanel;

private:
    void ShowError();
    unsigned latestShow = 0;
};

}  // namespace qorvane::utils::ui
