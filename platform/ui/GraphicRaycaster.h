#pragma once
// Marks a canvas for raycasts. Every root canvas takes part in raycasts; disabling the
// GraphicRaycaster on a canvas turns raycasts off for its whole tree.
#include "platform/core/Component.h"

namespace platform::ui {

class GraphicRaycaster : public Component {};

}  // namespace platform::ui
