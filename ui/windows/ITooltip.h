#pragma once
// A floating message that rises, fades and returns itself to its pool. A mixin beside the pooled
// view's own contracts (the view already is an IView and an IPooled).
#include <string>

#include "platform/math/Color.h"
#include "platform/math/Vector.h"

namespace platform::ui {
class RectTransform;
}

namespace vantor::core {

class ITooltip {
public:
    virtual ~ITooltip() = default;
    virtual void Show(platform::Vector2 screenPoint, platform::ui::RectTransform* parent, const std::string& message,
                      float duration, platform::Color color) = 0;
};

}  // namespace vantor::core
