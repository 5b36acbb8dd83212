/*
 * Edits a line or block of text through a label, with a caret, a selection and a placeholder. The
 * text is stored as UTF-8, while caret and anchor are counted in code points and the character
 * limit in UTF-16 units. Typing, deletion and new lines go through ReplaceSelection; it and the
 * text setters end in Apply, which stores the text, refreshes the label and raises onValueChanged.
 * The caret and selection bands are child images of the label, placed by UpdateVisuals from the
 * label's pixel layout. Focus decides whether input is taken, and onEndEdit is raised when it is
 * lost.
 */
#include "platform/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/ReferenceCodec.h"
#include "platform/codec/Utf.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/input/KeyCode.h"
#include "platform/json/RecordBuilder.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDrawContext.h"

namespace platform::ui {

namespace {

size_t Utf16Units(std::u32string_view cps) {
    size_t units = 0;
    // Code points above 0xFFFF need a surrogate pair, so a letter and an emoji make 3 units.
    for (char32_t cp : cps) units += cp > 0xFFFF ? 2 : 1;
    return units;
}

// Where a label is drawn: its draw-list pixel rectangle and pixels per canvas unit.
struct LabelFrame {
    Rect pixels;
    float scale = 1;
};

LabelFrame FrameOf(const Text& label) {
    LabelFrame frame;
    RectTransform* r = label.rectTransform();
    Canvas* c = r ? r->rootCanvas() : nullptr;
    float s = c ? c->scaleFactor() : 1.0f;
    RectGeometry g = r ? r->geometry() : RectGeometry{};
    // The context serves only to convert to pixels, so it has no draw list.
    UiDrawContext ctx{nullptr, s, Canvas::screenSize().y};
    frame.scale = s * g.scale.x;
    frame.pixels = ctx.ToPixels(g.CanvasRect());
    return frame;
}

// The caret's box (layout pixels, y down from the layout's top-left) before character `index`.
Rect CaretBox(const gfx::TextLayoutResult& layout, int index, float emptyLineHeight) {
    const auto& glyphs = layout.glyphs;
    // With no glyph to measure, the caller's height is used, and the line's left edge if there is
    // a line, so that the caret follows the label's alignment.
    if (glyphs.empty() || layout.lines.empty()) {
        float left = layout.lines.empty() ? 0 : layout.lines[0].left;
        return {left, 0, 0, emptyLineHeight};
    }
    auto lineBox = [&](int line, float x) {
        const gfx::TextLine& l = layout.lines[size_t(std::clamp(line, 0, int(layout.lines.size()) - 1))];
        return Rect{x, l.top, 0, l.height};
    };
    // The caret stands at the left edge of the glyph it precedes; past the last glyph, the code
    // below takes over.
    if (index < int(glyphs.size())) {
        const gfx::LaidOutGlyph& g = glyphs[size_t(std::max(index, 0))];
        return lineBox(g.line, g.rect.x);
    }
    const gfx::LaidOutGlyph& last = glyphs.back();
    // After a closing new line the caret belongs on the next line. If the layout has no such line,
    // a box is made one line height below the last.
    if (last.codepoint == U'\n') {
        if (last.line + 1 < int(layout.lines.size())) return lineBox(last.line + 1, layout.lines[size_t(last.line + 1)].left);
        const gfx::TextLine& l = layout.lines[size_t(last.line)];
        return {l.left, l.top + l.height, 0, l.height};
    }
    return lineBox(last.line, last.rect.x + last.rect.width);
}

}  // namespace

std::string InputField::TruncateUtf16(std::string_view text, int limit) {
    std::string valid = codec::SanitizeUtf8(text);
    // A limit of 0 or less means no limit.
    if (limit <= 0) return valid;
    std::string out;
    size_t units = 0;
    size_t pos = 0;
    while (pos < valid.size()) {
        size_t start = pos;
        char32_t cp = codec::NextCodePoint(valid, pos);
        size_t need = cp > 0xFFFF ? 2 : 1;
        // Stops before a code point that doesn't fit whole, so a pair is never split: with limit
        // 3, a letter and two emoji keep the letter and one emoji.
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
        // New lines and tabs pass only in multi-line fields; other control characters are dropped.
        if (cp == U'\n') keep = lineType_ == LineType::MultiLineNewline;
        else if (cp < 0x20 || cp == 0x7F) keep = cp == U'\t' && lineType_ == LineType::MultiLineNewline;
        if (keep && contentType_ == ContentType::IntegerNumber)
            keep = (cp >= U'0' && cp <= U'9') || (cp == U'-' && first && out.empty());
        if (keep) out.append(valid, start, pos - start);
        // Cleared even when the character was dropped, so a minus counts only as the very first
        // input character: "-5-3" becomes "-53", but " -5" becomes "5".
        first = false;
    }
    return out;
}

// Counts code points by decoding the whole text. This is the upper bound for caret and anchor.
int InputField::Length() const { return int(codec::ToCodePoints(text_).size()); }

void InputField::Apply(std::string value, bool notify) {
    // Cut before the comparison, so input that the limit removes entirely counts as no change and
    // raises no event.
    value = TruncateUtf16(value, characterLimit_);
    if (value == text_) {
        // The label is refreshed even for equal text, since the content type may have changed how
        // it is shown.
        UpdateLabel();
        return;
    }
    text_ = std::move(value);
    const int length = Length();
    // Both positions must fit the new text before UpdateLabel, which goes on to place the caret.
    caret_ = std::clamp(caret_, 0, length);
    anchor_ = std::clamp(anchor_, 0, length);
    UpdateLabel();
    // Raised last, when text, caret and label already agree.
    if (notify) onValueChanged.Raise(text_);
}

void InputField::SetText(std::string_view value) {
    Apply(Sanitize(value), true);
    // The length is read after Apply, so the caret lands at the end of the stored text even if the
    // text was cut or a listener replaced it.
    caret_ = anchor_ = Length();
}

void InputField::SetTextWithoutNotify(std::string_view value) {
    Apply(Sanitize(value), false);
    caret_ = anchor_ = Length();
}

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = limit < 0 ? 0 : limit;
    // Applies the new limit to the present text: "hello" with limit 3 becomes "hel" and raises the
    // event.
    Apply(text_, true);
}

void InputField::SetContentType(ContentType type) {
    contentType_ = type;
    // Filters the text again under the new type: going to IntegerNumber turns "a1b2" into "12".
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
        // What is typed is shown as typed: tags are text, and every character has its own glyph.
        if (label->richText()) label->SetRichText(false);
        if (contentType_ == ContentType::Password) {
            // One star per code point, not per byte, keeps glyph indexes equal to caret positions.
            size_t count = codec::ToCodePoints(text_).size();
            label->SetText(std::string(count, '*'));
        } else {
            label->SetText(text_);
        }
    }
    // The placeholder depends only on the text being empty, so it stays visible in a focused empty
    // field.
    if (Graphic* p = placeholder_.Get()) p->SetEnabled(text_.empty());
    UpdateVisuals();
}

void InputField::ActivateInputField() {
    if (!IsActive() || !IsInteractable()) return;
    if (!focused_) {
        // Set before the selection below, so that a call coming back through OnSelect finds the
        // field focused and leaves the caret alone.
        focused_ = true;
        caret_ = anchor_ = Length();
        RestartBlink();
    }
    if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() != gameObject())
        es->SetSelectedGameObject(gameObject());
    UpdateVisuals();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event, so a listener that causes another deactivation meets the early
    // return and onEndEdit is raised once per focus.
    focused_ = false;
    // Drops the selection and keeps the caret where it was.
    anchor_ = caret_;
    UpdateVisuals();
    onEndEdit.Raise(text_);
}

// Clamped on reading too, because loading can replace the text without touching the caret.
int InputField::caretPosition() const { return std::clamp(caret_, 0, Length()); }
int InputField::selectionAnchorPosition() const { return std::clamp(anchor_, 0, Length()); }

std::pair<int, int> InputField::selectionRange() const {
    int a = caretPosition(), b = selectionAnchorPosition();
    // The caret may stand on either side of the anchor, so the two are put in order here.
    return {std::min(a, b), std::max(a, b)};
}

std::string InputField::selectedText() const {
    auto [start, end] = selectionRange();
    std::u32string cps = codec::ToCodePoints(text_);
    return codec::FromCodePoints(std::u32string_view(cps).substr(size_t(start), size_t(end - start)));
}

void InputField::SetCaretPosition(int position, bool extend) {
    caret_ = std::clamp(position, 0, Length());
    // When extending, the anchor stays and the range between it and the caret becomes the
    // selection.
    if (!extend) anchor_ = caret_;
    RestartBlink();
    UpdateVisuals();
}

void InputField::SelectAll() {
    anchor_ = 0;
    caret_ = Length();
    UpdateVisuals();
}

void InputField::ReplaceSelection(std::u32string insert) {
    std::u32string cps = codec::ToCodePoints(text_);
    // The range is taken before anything changes; before and after are views into cps, which must
    // stay alive and unchanged until the result is built.
    auto [start, end] = selectionRange();
    std::u32string_view before = std::u32string_view(cps).substr(0, size_t(start));
    std::u32string_view after = std::u32string_view(cps).substr(size_t(end));
    // Keep only what this field takes, as if typed one character at a time.
    std::u32string kept;
    for (char32_t cp : insert) {
        bool keep = true;
        if (cp == U'\n') keep = lineType_ == LineType::MultiLineNewline;
        else if (cp < 0x20 || cp == 0x7F) keep = cp == U'\t' && lineType_ == LineType::MultiLineNewline;
        if (keep && contentType_ == ContentType::IntegerNumber) {
            // A minus is taken only at the very start and not in front of another one: typed at
            // the start of "12" it gives "-12", typed there again it is refused.
            bool leading = before.empty() && kept.empty() && (after.empty() || after.front() != U'-');
            keep = (cp >= U'0' && cp <= U'9') || (cp == U'-' && leading);
        }
        if (keep) kept.push_back(cp);
    }
    if (characterLimit_ > 0) {
        // The text around the selection comes first and the insert gets what is left. With limit 5
        // and "abcd", pasting "xyz" over "bc" fits whole; with nothing selected only "x" does.
        size_t used = Utf16Units(before) + Utf16Units(after);
        // The comparison keeps the unsigned subtraction from wrapping when the text is already
        // over the limit.
        size_t room = size_t(characterLimit_) > used ? size_t(characterLimit_) - used : 0;
        size_t units = 0, fit = 0;
        while (fit < kept.size() && units + (kept[fit] > 0xFFFF ? 2 : 1) <= room) units += kept[fit++] > 0xFFFF ? 2 : 1;
        kept.resize(fit);
    }
    // An empty insert still goes on when there is a selection; that is how DeleteSelectionOr
    // deletes.
    if (kept.empty() && start == end) return;
    std::u32string result(before);
    result += kept;
    result += after;
    // Set before Apply, so listeners of onValueChanged see the caret already behind the inserted
    // text.
    caret_ = anchor_ = start + int(kept.size());
    RestartBlink();
    Apply(codec::FromCodePoints(result), true);
    UpdateVisuals();
}

void InputField::DeleteSelectionOr(int from, int to) {
    // An existing selection wins and from and to are ignored. Otherwise they become the selection
    // to delete.
    if (selectionRange().first == selectionRange().second) {
        const int length = Length();
        from = std::clamp(from, 0, length);
        to = std::clamp(to, 0, length);
        // Backspace at the start asks for -1 to 0, which clamps to an empty range and does
        // nothing.
        if (from >= to) return;
        anchor_ = from;
        caret_ = to;
    }
    ReplaceSelection({});
}

int InputField::LineStart(int position) const {
    // Only new line characters divide lines here, not wrapping, so a single-line field is one
    // line. In "ab\ncd" position 4 gives 3.
    if (lineType_ != LineType::MultiLineNewline) return 0;
    std::u32string cps = codec::ToCodePoints(text_);
    int i = std::clamp(position, 0, int(cps.size()));
    while (i > 0 && cps[size_t(i - 1)] != U'\n') --i;
    return i;
}

int InputField::LineEnd(int position) const {
    std::u32string cps = codec::ToCodePoints(text_);
    if (lineType_ != LineType::MultiLineNewline) return int(cps.size());
    int i = std::clamp(position, 0, int(cps.size()));
    while (i < int(cps.size()) && cps[size_t(i)] != U'\n') ++i;
    // Stops in front of the new line: in "ab\ncd" position 1 gives 2.
    return i;
}

void InputField::ProcessTextInput(std::string_view typed) {
    if (!focused_) return;
    // Invalid bytes are dealt with before decoding; filtering and the limit are left to
    // ReplaceSelection.
    ReplaceSelection(codec::ToCodePoints(codec::SanitizeUtf8(typed)));
}

void InputField::ProcessEditKey(EditKey key, bool shift) {
    if (!focused_) return;
    const int caret = caretPosition();
    auto [start, end] = selectionRange();
    const bool selecting = start != end;
    switch (key) {
        case EditKey::Backspace:
            DeleteSelectionOr(caret - 1, caret);
            break;
        case EditKey::Delete:
            DeleteSelectionOr(caret, caret + 1);
            break;
        case EditKey::Return:
            if (lineType_ == LineType::MultiLineNewline)
                ReplaceSelection(U"\n");
            else
                DeactivateInputField();
            break;
        case EditKey::Escape:
            // Ends editing just as Return does in a single-line field: the typed text stays and
            // onEndEdit is raised.
            DeactivateInputField();
            break;
        case EditKey::Left:
            // Without shift, an arrow key first collapses a selection to its edge: with 2 to 5
            // selected, Left goes to 2 and Right to 5. With shift only the caret moves.
            SetCaretPosition(selecting && !shift ? start : caret - 1, shift);
            break;
        case EditKey::Right:
            SetCaretPosition(selecting && !shift ? end : caret + 1, shift);
            break;
        case EditKey::Home:
            SetCaretPosition(LineStart(caret), shift);
            break;
        case EditKey::End:
            SetCaretPosition(LineEnd(caret), shift);
            break;
    }
}

int InputField::CaretPositionAt(Vector2 screenPoint) const {
    const Text* label = textComponent_.Get();
    if (!label) return Length();
    const gfx::TextLayoutResult& layout = label->pixelLayout();
    if (layout.lines.empty() || layout.glyphs.empty()) return 0;
    Vector2 origin = label->textOrigin();
    // Screen y grows upwards and layout y downwards. On a screen 600 high with the text origin at
    // y 10, a pointer at y 580 lies 10 pixels into the layout.
    Vector2 p{screenPoint.x - origin.x, Canvas::screenSize().y - screenPoint.y - origin.y};
    // Only lower edges are tested below, so a point above the text falls on the first line and one
    // beneath it stays on this last line.
    size_t lineIndex = layout.lines.size() - 1;
    for (size_t i = 0; i < layout.lines.size(); ++i)
        if (p.y < layout.lines[i].top + layout.lines[i].height) {
            lineIndex = i;
            break;
        }
    const gfx::TextLine& line = layout.lines[lineIndex];
    size_t first = line.firstGlyph, last = line.firstGlyph + line.glyphCount;
    // The caret never stands after a line's closing new line: that is the next line's start.
    if (last > first && last <= layout.glyphs.size() && layout.glyphs[last - 1].codepoint == U'\n') --last;
    for (size_t i = first; i < last && i < layout.glyphs.size(); ++i) {
        const Rect& box = layout.glyphs[i].rect;
        // The glyph's middle decides: for a box from 10 to 18, x 13 puts the caret before it and x
        // 15 after it.
        if (p.x < box.x + box.width / 2) return std::min(int(i), Length());
    }
    return std::min(int(last), Length());
}

bool InputField::caretVisible() const {
    // A selection hides the caret; its bands are shown instead.
    if (!focused_ || caretPosition() != selectionAnchorPosition()) return false;
    // A rate of zero, below zero or NaN gives a steady caret, and the division below is not
    // reached.
    if (!(caretBlinkRate > 0)) return true;
    // The rate is in blinks per second: at 2 the period is 0.5 s, with the caret shown for the
    // first 0.25 s.
    const float period = 1.0f / caretBlinkRate;
    float phase = std::fmod(Time::unscaledTime() - blinkStart_, period);
    if (phase < 0) phase += period;
    return phase < period / 2;
}

// Puts the phase back to zero, the start of the visible half, so the caret shows right after it
// moves.
void InputField::RestartBlink() { blinkStart_ = Time::unscaledTime(); }

void InputField::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    // Tested after the base call, so that focus gained during it counts.
    if (!focused_) return;
    SetCaretPosition(CaretPositionAt(eventData.position));
}

// In a field that already has focus this leaves the caret where OnPointerDown put it.
void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnBeginDrag(PointerEventData& eventData) { OnDrag(eventData); }

void InputField::OnDrag(PointerEventData& eventData) {
    if (!focused_) return;
    // Extending keeps the anchor where the press left it, so the selection grows from there.
    SetCaretPosition(CaretPositionAt(eventData.position), true);
}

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
    // Loading fills the text without touching the label, so the label is brought up to date here.
    UpdateLabel();
}

void InputField::OnDisable() {
    // Comes before the base call, so disabling a focused field also ends editing and raises
    // onEndEdit.
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::ReadNavigationKeys() {
    EventSystem* es = EventSystem::current();
    // Keys are read only while the EventSystem is driven from input and this object is the
    // selected one.
    if (!es || !es->driveFromInput || es->currentSelectedGameObject() != gameObject()) return;
    InputSystem& input = InputSystem::Main();
    const bool shift = input.GetKey(KeyCode::LeftShift) || input.GetKey(KeyCode::RightShift);
    if (input.GetKeyDown(KeyCode::LeftArrow)) ProcessEditKey(EditKey::Left, shift);
    if (input.GetKeyDown(KeyCode::RightArrow)) ProcessEditKey(EditKey::Right, shift);
    if (input.GetKeyDown(KeyCode::Home)) ProcessEditKey(EditKey::Home, shift);
    if (input.GetKeyDown(KeyCode::End)) ProcessEditKey(EditKey::End, shift);
}

void InputField::Update() {
    if (!focused_) return;
    ReadNavigationKeys();
    // Runs every frame while focused, because the caret's blinking depends on the time.
    UpdateVisuals();
}

Image* InputField::VisualImage(const char* name, int index) {
    Text* label = textComponent_.Get();
    if (!label) return nullptr;
    Transform& parent = label->transform();
    const std::string wanted = index < 0 ? std::string(name) : std::string(name) + " " + std::to_string(index);
    GameObject* object = nullptr;
    // Images are found again by name under the label, so renaming one would lead to a second being
    // made.
    if (Transform* found = parent.Find(wanted)) object = found->gameObject();
    if (!object) {
        object = GameObject::Create<RectTransform>(wanted, &parent);
        auto* image = object->AddComponent<Image>();
        // Otherwise the image could take pointer hits meant for the field.
        image->SetRaycastTarget(false);
        auto& rect = static_cast<RectTransform&>(object->transform());
        // Anchors and pivot at the top-left corner match the offsets that UpdateVisuals works out
        // from there.
        rect.SetAnchorMin({0, 1});
        rect.SetAnchorMax({0, 1});
        rect.SetPivot({0, 1});
    }
    return object->GetComponent<Image>();
}

void InputField::UpdateVisuals() {
    Text* label = textComponent_.Get();
    if (!label) return;
    Transform& parent = label->transform();
    Transform* existingCaret = parent.Find("Caret");
    if (!focused_ || !label->gameObject()->activeInHierarchy()) {
        // The images are switched off, not destroyed, for use at the next focus.
        if (existingCaret) existingCaret->gameObject()->SetActive(false);
        for (int i = 0;; ++i) {
            Transform* band = parent.Find("Selection " + std::to_string(i));
            // Bands are numbered from 0 without gaps, so the first missing name ends the search.
            if (!band) break;
            band->gameObject()->SetActive(false);
        }
        return;
    }
    const gfx::TextLayoutResult& layout = label->pixelLayout();
    const LabelFrame frame = FrameOf(*label);
    const Vector2 origin = label->textOrigin();
    // Keeps a zero or negative scale out of the divisions below.
    const float s = frame.scale > 0 ? frame.scale : 1.0f;
    float emptyHeight = label->fontSize() * s * 1.25f;
    // Layout pixels (y down from the layout's top-left) to the label's top-left in canvas units.
    auto place = [&](Image* image, Rect box, float minWidth) {
        auto& rect = static_cast<RectTransform&>(image->transform());
        // With the origin at 110, the box at 30, the label's left edge at 100 and scale 2, x is 20
        // canvas units.
        float x = (origin.x + box.x - frame.pixels.x) / s;
        float y = (origin.y + box.y - frame.pixels.y) / s;
        // Anchored positions grow upwards, so the downward offset is negated.
        rect.SetAnchoredPosition({x, -y});
        // The caret's box has no width of its own; minWidth gives it one.
        rect.SetSizeDelta({std::max(box.width / s, minWidth), box.height / s});
    };

    const int length = Length();
    auto [start, end] = selectionRange();
    int bands = 0;
    if (start != end && !layout.glyphs.empty()) {
        // One band per line that holds selected characters.
        int line = -1;
        Rect band;
        auto flush = [&] {
            // At the first selected glyph there is no band to finish yet.
            if (line < 0) return;
            Image* image = VisualImage("Selection", bands++);
            image->SetColor(selectionColor);
            image->gameObject()->SetActive(true);
            place(image, band, 0);
        };
        // The glyph count also bounds the loop, since the layout may hold fewer glyphs than the
        // selection has characters.
        for (int i = start; i < end && i < int(layout.glyphs.size()); ++i) {
            const gfx::LaidOutGlyph& g = layout.glyphs[size_t(i)];
            const gfx::TextLine& l = layout.lines[size_t(g.line)];
            if (g.line != line) {
                flush();
                line = g.line;
                band = Rect{g.rect.x, l.top, 0, l.height};
            }
            // Measured from the band's start to this glyph's right edge, so spaces between glyphs
            // are covered too.
            band.width = g.rect.x + g.rect.width - band.x;
        }
        // The loop places a band only when the line changes, so the last one is still waiting.
        flush();
    }
    // Switches off bands left over from a selection that covered more lines.
    for (int i = bands;; ++i) {
        Transform* spare = parent.Find("Selection " + std::to_string(i));
        if (!spare) break;
        spare->gameObject()->SetActive(false);
    }
    Image* caret = existingCaret ? existingCaret->gameObject()->GetComponent<Image>() : nullptr;
    const bool show = caretVisible();
    // No caret image is made until it first has to be shown.
    if (!caret && !show) return;
    if (!caret) caret = VisualImage("Caret", -1);
    if (!caret) return;
    caret->gameObject()->SetActive(show);
    if (!show) return;
    caret->SetColor(label->color());
    place(caret, CaretBox(layout, std::min(caretPosition(), length), emptyHeight), caretWidth);
    // Keeps the caret behind the selection bands in child order, whichever was created first.
    caret->transform().SetAsLastSibling();
}

void InputField::Describe(json::RecordBuilder<InputField>& record) {
    record.Base<Selectable>()
        .Field("text", &InputField::text_)
        .Field("characterLimit", &InputField::characterLimit_)
        .Field("contentType", &InputField::contentType_)
        .Field("lineType", &InputField::lineType_)
        .Field("textComponent", &InputField::textComponent_)
        .Field("placeholder", &InputField::placeholder_)
        .AfterRead([](InputField& f) {
            // Reading bypasses the setters, so their rules are applied here, without an event. The
            // limit is corrected first because the cut below uses it.
            f.characterLimit_ = std::max(0, f.characterLimit_);
            f.text_ = InputField::TruncateUtf16(f.Sanitize(f.text_), f.characterLimit_);
        });
}

}  // namespace platform::ui
