#pragma once
// A one-line (or multi-line) text entry. Selecting it (a press on it) focuses it; the window layer
// delivers typed text through EventSystem::SendTextInput (or ProcessTextInput directly) and editing
// keys through SendKey. characterLimit counts UTF-16 code units (0 = no limit); text beyond it is
// cut at whole characters. onValueChanged is raised on every change of the text, onEndEdit when
// editing ends (Return on a single line, Escape, losing the selection, DeactivateInputField).
// The text shows in textComponent (asterisks for Password), the placeholder while it is empty.
#include <string>
#include <string_view>

#include "platform/base/Event.h"
#include "platform/core/Ref.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiTypes.h"

namespace platform::ui {

class Graphic;
class Text;

class InputField : public Selectable, public IPointerClickHandler {
public:
    static constexpr std::string_view kTypeName = "Platform.InputField";
    static constexpr std::string_view kModuleName = "Platform";
    friend void RegisterUiTypes(reflect::TypeRegistry&);

    enum class ContentType { Standard = 0, IntegerNumber = 1, Password = 2 };
    enum class LineType { SingleLine = 0, MultiLineNewline = 1 };
    enum class EditKey { Backspace, Delete, Return, Escape };

    Event<std::string> onValueChanged;
    Event<std::string> onEndEdit;

    const std::string& text() const { return text_; }
    // Cut to the limit (and to the content type); raises onValueChanged when it changed.
    void SetText(std::string_view value);
    void SetTextWithoutNotify(std::string_view value);
    int characterLimit() const { return characterLimit_; }
    // Negative counts as 0; the current text is cut to the new limit.
    void SetCharacterLimit(int limit);
    ContentType contentType() const { return contentType_; }
    void SetContentType(ContentType type);
    LineType lineType() const { return lineType_; }
    void SetLineType(LineType type) { lineType_ = type; }

    Text* textComponent() const { return textComponent_.Get(); }
    void SetTextComponent(Text* text);
    Graphic* placeholder() const { return placeholder_.Get(); }
    void SetPlaceholder(Graphic* placeholder);

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    // Text typed while focused (ignored otherwise); control characters are dropped, and new lines
    // too on a single line.
    void ProcessTextInput(std::string_view typed);
    void ProcessEditKey(EditKey key);

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnEnable() override;
    void OnDisable() override;

    // The longest prefix of whole characters within `limit` UTF-16 units (no limit for 0).
    static std::string TruncateUtf16(std::string_view text, int limit);

private:
    std::string Sanitize(std::string_view value) const;
    void Apply(std::string value, bool notify);
    void UpdateLabel();

    std::string text_;
    int characterLimit_ = 0;
    ContentType contentType_ = ContentType::Standard;
    LineType lineType_ = LineType::SingleLine;
    Ref<Text> textComponent_;
    Ref<Graphic> placeholder_;
    bool focused_ = false;
};

}  // namespace platform::ui
