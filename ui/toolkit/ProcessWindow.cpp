/*
 * Shows progress for a promise and reacts to how it settles. Each show resets the panels, takes a
 * new number and hangs two handlers on the promise; a handler acts only if its number is still the
 * latest. Success hides the window, failure swaps the spinner for the error panel and the close
 * button.
 */
#include "ui/toolkit/ProcessWindow.h"

#include "platform/assets/ReferenceCodec.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/json/RecordBuilder.h"
#include "platform/math/Quaternion.h"
#include "platform/runtime/Time.h"
#include "ui/windows/InterfaceFieldCodec.h"

namespace qorvane::utils::ui {

namespace {
void SetActive(platform::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}
}  // namespace

void ProcessWindow::OnStartShowing(const vantor::core::IPromisePtr<>& promise) {
    WindowWithArgs::OnStartShowing(promise);
    SetActive(errorPanel.Get(), false);
    SetCloseButtonActive(false);
    if (platform::Transform* icon = progressIcon.Get()) icon->gameObject()->SetActive(true);
    SetActive(processPanel.Get(), true);
    // With show 1 still pending, a second show makes this 2, so the first promise's handlers
    // compare 1 with 2 and do nothing. Counting before the null check lets a show without a
    // promise retire earlier ones too.
    const unsigned show = ++latestShow;
    if (!promise) return;
    platform::Ref<ProcessWindow> self(this);
    promise->Done([self, show] {
        ProcessWindow* w = self.Get();
        if (w && show == w->latestShow) w->Hide();
    });
    promise->Catch([self, show](const std::exception_ptr&) {
        ProcessWindow* w = self.Get();
        if (w && show == w->latestShow) w->ShowError();
    });
}

void ProcessWindow::ShowError() {
    if (platform::Transform* icon = progressIcon.Get()) icon->gameObject()->SetActive(false);
    SetActive(processPanel.Get(), false);
    SetActive(errorPanel.Get(), true);
    SetCloseButtonActive(true);
}

void ProcessWindow::Update() {
    platform::Transform* icon = progressIcon.Get();
    if (!icon || !icon->gameObject()->activeInHierarchy()) return;
    // A frame of 0.02 s turns the icon by 7.2 degrees. Unscaled time keeps it turning when game
    // time is slowed or stopped.
    const float angle = kSpinSpeed * platform::Time::unscaledDeltaTime();
    icon->SetLocalRotation(icon->localRotation() * platform::Quaternion::Euler({0, 0, angle}));
}

void ProcessWindow::Describe(platform::json::RecordBuilder<ProcessWindow>& record) {
    record.Base<vantor::core::Window>()
        .Field("errorPanel", &ProcessWindow::errorPanel)
        .Field("progressIcon", &ProcessWindow::progressIcon)
        .Field("processPanel", &ProcessWindow::processPanel);
}

}  // namespace qorvane::utils::ui
