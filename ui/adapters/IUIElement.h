#pragma once
// A marker for UI elements.
namespace vantor::core {

class IUIElement {
public:
    virtual ~IUIElement() = default;
};

}  // namespace vantor::core
