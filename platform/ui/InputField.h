#pragma once
// A one-line (or multi-line) text entry. Selecting it (a press on it) focuses it; the window layer
// delivers typed text through EventSystem::SendTextInput (or ProcessTextInput directly) and editing
// keys through SendKey. characterLimit counts UTF-16 code units (0 = no limit); text beyond it is
// cut at whole characters. onValueChanged is raised on every change of the text, onEndEdit when
// editing ends (Return on a single line, Escape, losing the selection, DeactivateInputField).
// The text shows in textComponent (asterisks for Password), the placeholder while it is empty.
//
// Editing happens at the caret, counted in characters (code points, never half of one):
// typing inserts there and replaces the selected text, Backspace and Delete remove the selection
// or the character before / after the caret, Left, Right, Home and End move the caret (with Shift
// they extend the selection from its anchor; without, a selection collapses to its start or end).
// A press on the label puts the caret at the nearest character boundary and a drag selects from
// there. Focusing the field by other means puts the caret at the end, as does SetText.
//
// While focused, the caret blinks on real time (caretBlinkRate blinks per second, shown again at
// once after every edit or move) as a thin image at the insertion point, and the selection is
// highlighted; both are child objects "Caret" and "Selection" of the label, made on first focus.
// While the field is driven by the current event system's input (driveFromInput), it reads the
// arrow keys, Home and End with Shift from the input layer itself.
#include <string>
#include <string_view>
#include <utility>

#include "platform/base/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiTypes.h"

namespace platform::ui {

class Graphic;
class Image;
class Text;

class InputField : public Selectable, public IPointerClickHandler, public IBeginDragHandler, public IDragHandler {
public:
    FramePhase FramePhasesUsed() const override { return FramePhase::Update; }
    static constexpr std::string_view kTypeName = "Platform.InputField";
    static constexpr std::string_view kModuleName = "Platform";
    friend void RegisterUiTypes(reflect::TypeRegistry&);

    enum class ContentType { Standard = 0, IntegerNumber = 1, Password = 2 };
    enum class LineType { SingleLine = 0, MultiLineNewline = 1 };
    enum class EditKey { Backspace, Delete, Return, Escape, Left, Right, Home, End };

    Event<std::string> onValueChanged;
    Event<std::string> onEndEdit;

    // Blinks per second of real time; 0 or less: the caret does not blink.
    float caretBlinkRate = 0.85f;
    // In canvas units.
    float caretWidth = 2;
    Color selectionColor{0.66f, 0.81f, 1.0f, 0.75f};

    const std::string& text() const { return text_; }
    // Cut to the limit (and to the content type); raises onValueChanged when it changed. The caret
    // goes to the end.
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

    // Caret and selection, in characters from the start of the text.
    int caretPosition() const;
    // Moves the caret (clamped to the text); with `extend` the selection anchor stays.
    void SetCaretPosition(int position, bool extend = false);
    int selectionAnchorPosition() const;
    // The selection as [start, end), start == end when nothing is selected.
    std::pair<int, int> selectionRange() const;
    std::string selectedText() const;
    void SelectAll();
    // The character boundary nearest to a screen point (pixels, lower-left origin) on the label;
    // the end of the text without a label.
    int CaretPositionAt(Vector2 screenPoint) const;
    // Whether the caret shows now (focused, nothing selected, in the visible half of a blink).
    bool caretVisible() const;

    // Text typed while focused (ignored otherwise); control characters are dropped, and new lines
    // too on a single line. It replaces the selection and goes in at the caret.
    void ProcessTextInput(std::string_view typed);
    void ProcessEditKey(EditKey key, bool shift = false);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // The longest prefix of whole characters within `limit` UTF-16 units (no limit for 0).
    static std::string TruncateUtf16(std::string_view text, int limit);

private:
    std::string Sanitize(std::string_view value) const;
    void Apply(std::string value, bool notify);
    void UpdateLabel();
    int Length() const;
    void ReplaceSelection(std::u32string insert);
    void DeleteSelectionOr(int from, int to);
    int LineStart(int position) const;
    int LineEnd(int position) const;
    void RestartBlink();
    void ReadNavigationKeys();
    Image* VisualImage(const char* name, int index);
    void UpdateVisuals();

    std::string text_;
    int characterLimit_ = 0;
    ContentType contentType_ = ContentType::Standard;
    LineType lineType_ = LineType::SingleLine;
    Ref<Text> textComponent_;
    Ref<Graphic> placeholder_;
    bool focused_ = false;
    int caret_ = 0;
    int anchor_ = 0;
    float blinkStart_ = 0;
};

}  // namespace platform::ui
