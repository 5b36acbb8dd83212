#pragma once
// A button as code drives it.
#include <functional>

#include <string_view>

namespace vantor::core {

class IButton {
public:
    static constexpr std::string_view kInterfaceName = "IButton";
    virtual ~IButton() = default;
    virtual bool Interactable() const = 0;
    virtual void SetInteractable(bool value) = 0;
    // Adds a callback run on each click.
    virtual void AddListener(std::function<void()> action) = 0;
};

}  // namespace vantor::core
