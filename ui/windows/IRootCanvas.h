#pragma once
namespace platform::ui {
class Canvas;
}

namespace vantor::core {

// The root canvas of one window layer.
class IRootCanvas {
public:
    virtual ~IRootCanvas() = default;
    virtual platform::ui::Canvas* GetCanvas() = 0;
    virtual float ScreenToWorldSpaceRatio() const = 0;
};

}  // namespace vantor::core
