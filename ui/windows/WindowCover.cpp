/*
 * Turns a click into the nearest window's HandleCloseButtonClick, the same call its close button
 * makes, so an override of that method governs both.
 */
#include "ui/windows/WindowCover.h"

#include "platform/core/GameObject.h"
#include "platform/json/RecordBuilder.h"
#include "ui/windows/Window.h"

namespace vantor::core {

void WindowCover::OnPointerClick(platform::ui::PointerEventData& /*eventData*/) {
    if (Window* window = GetComponentInParent<Window>(true)) window->HandleCloseButtonClick();
}

void WindowCover::Describe(platform::json::RecordBuilder<WindowCover>& record) { record.Base<platform::Component>(); }

}  // namespace vantor::core
