#pragma once
// The UI toolkit's text input as an IInputText (character limit, text, value-changed callback).
#include <string_view>
#include <functional>
#include <string>

#include "platform/json/RecordBuilderFwd.h"
#include "platform/ui/InputField.h"
#include "ui/adapters/IInputText.h"

namespace vantor::utils::ui {

class InputTextWrapper : public platform::ui::InputField, public vantor::core::IInputText {
public:
    static constexpr std::string_view kTypeName = "Vantor.Utils.UI.InputTextWrapper";
    static constexpr std::string_view kModuleName = "Vantor.Utils";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<InputTextWrapper>& record);
    int CharacterLimit() const override { return characterLimit(); }
    void SetCharacterLimit(int value) override { platform::ui::InputField::SetCharacterLimit(value); }
    std::string Text() const override { return text(); }
    void SetText(std::string value) override { platform::ui::InputField::SetText(value); }
    void AddListener(std::function<void(const std::string&)> callback) override {
        if (callback) onValueChanged.Subscribe([callback](std::string text) { callback(text); });
    }
};

}  // namespace vantor::utils::ui
