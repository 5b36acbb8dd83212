#pragma once
// A text input as code drives it.
#include <functional>
#include <string>

#include <string_view>

namespace vantor::core {

class IInputText {
public:
    static constexpr std::string_view kInterfaceName = "IInputText";
    virtual ~IInputText() = default;
    virtual int CharacterLimit() const = 0;
    virtual void SetCharacterLimit(int value) = 0;
    virtual std::string Text() const = 0;
    virtual void SetText(std::string value) = 0;
    // Called with the new text whenever it changes.
    virtual void AddListener(std::function<void(const std::string&)> callback) = 0;
};

}  // namespace vantor::core
