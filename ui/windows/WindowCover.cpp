#include "ui/windows/WindowCover.h"

#include "platform/core/GameObject.h"
#include "ui/windows/Window.h"

namespace vantor::core {

void WindowCover::OnPointerClick(platform::ui::PointerEventData& /*eventData*/) {
    if (Window* window = GetComponentInParent<Window>(true)) window->HandleCloseButtonClick();
}

}  // namespace vantor::core
