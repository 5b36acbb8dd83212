#include "platform/ui/InputField.h"

#include "platform/codec/Utf.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace platform::ui {

std::string InputField::TruncateUtf16(std::string_view text, int limit) {
    std::string valid = codec::SanitizeUtf8(text);
    if (limit <= 0) return valid;
    std::string out;
    size_t units = 0;
    size_t pos = 0;
    while (pos < valid.size()) {
        size_t start = pos;
        char32_t cp = codec::NextCodePoint(valid, pos);
        size_t need = cp > 0xFFFF ? 2 : 1;
        if (units + need > size_t(limit)) break;
        units += need;
        out.append(valid, start, pos - start);
    }
    return out;
}

std::string InputField::Sanitize(std::string_view value) const {
    std::string valid = codec::SanitizeUtf8(value);
    std::string out;
    size_t pos = 0;
    bool first = true;
    while (pos < valid.size()) {
        size_t start = pos;
        char32_t cp = codec::NextCodePoint(valid, pos);
        bool keep = true;
        if (cp == U'\n') keep = lineType_ == LineType::MultiLineNewline;
        else if (cp < 0x20 || cp == 0x7F) keep = cp == U'\t' && lineType_ == LineType::MultiLineNewline;
        if (keep && contentType_ == ContentType::IntegerNumber)
            keep = (cp >= U'0' && cp <= U'9') || (cp == U'-' && first && out.empty());
        if (keep) out.append(valid, start, pos - start);
        first = false;
    }
    return out;
}

void InputField::Apply(std::string value, bool notify) {
    value = TruncateUtf16(value, characterLimit_);
    if (value == text_) {
        UpdateLabel();
        return;
    }
    text_ = std::move(value);
    UpdateLabel();
    if (notify) onValueChanged.Raise(text_);
}

void InputField::SetText(std::string_view value) { Apply(Sanitize(value), true); }
void InputField::SetTextWithoutNotify(std::string_view value) { Apply(Sanitize(value), false); }

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = limit < 0 ? 0 : limit;
    Apply(text_, true);
}

void InputField::SetContentType(ContentType type) {
    contentType_ = type;
    Apply(Sanitize(text_), true);
}

void InputField::SetTextComponent(Text* text) {
    textComponent_ = text;
    UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
    placeholder_ = placeholder;
    UpdateLabel();
}

void InputField::UpdateLabel() {
    if (Text* label = textComponent_.Get()) {
        if (contentType_ == ContentType::Password) {
            size_t count = codec::ToCodePoints(text_).size();
            label->SetText(std::string(count, '*'));
        } else {
            label->SetText(text_);
        }
    }
    if (Graphic* p = placeholder_.Get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    if (!IsActive() || !IsInteractable()) return;
    focused_ = true;
    if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() != gameObject())
        es->SetSelectedGameObject(gameObject());
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    focused_ = false;
    onEndEdit.Raise(text_);
}

void InputField::ProcessTextInput(std::string_view typed) {
    if (!focused_) return;
    Apply(Sanitize(text_ + std::string(typed)), true);
}

void InputField::ProcessEditKey(EditKey key) {
    if (!focused_) return;
    switch (key) {
        case EditKey::Backspace: {
            if (text_.empty()) return;
            std::u32string cps = codec::ToCodePoints(text_);
            cps.pop_back();
            Apply(codec::FromCodePoints(cps), true);
            break;
        }
        case EditKey::Delete:
            break;  // the caret stands at the end: nothing after it
        case EditKey::Return:
            if (lineType_ == LineType::MultiLineNewline)
                Apply(text_ + "\n", true);
            else
                DeactivateInputField();
            break;
        case EditKey::Escape:
            DeactivateInputField();
            break;
    }
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnSelect() {
    Selectable::OnSelect();
    ActivateInputField();
}

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    DeactivateInputField();
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    UpdateLabel();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

}  // namespace platform::ui
