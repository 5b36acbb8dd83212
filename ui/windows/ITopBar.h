#pragma once
namespace platform::ui {
class RectTransform;
}

namespace vantor::core {

// The bar shared by the full-screen windows that ask for it.
class ITopBar {
public:
    virtual ~ITopBar() = default;
    virtual void Init() = 0;
    virtual bool IsShown() const = 0;
    virtual void SetIsShown(bool shown) = 0;
    virtual platform::ui::RectTransform* LayoutRect() const = 0;
};

}  // namespace vantor::core
