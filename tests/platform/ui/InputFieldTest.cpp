// The input field's caret and selection: editing at the caret with the keys, whole characters
// only, the limit and the content type at the caret, the caret and selection placed by the
// pointer, and the blinking caret drawn at the insertion point.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "UiFixture.h"
#include "platform/codec/Utf.h"
#include "platform/gfx/DrawList.h"
#include "platform/input/InputSystem.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRenderer.h"

using namespace uitest;
using Key = InputField::EditKey;

namespace {

// A 400 x 100 field at the top-left of a 400 x 300 screen with its label over the same rect, so
// screen (x, 290) is on the first line. The fixed measurer at size 20: letters 10 wide, lines 25.
struct Field : UiFixture {
    InputField* field = nullptr;
    Text* label = nullptr;
    std::vector<std::string> changes;
    Field() {
        runtime.Boot();
        GameObject* object = Make("Field", {0, 1}, {0, 1}, {0, 1}, {0, 0}, {400, 100});
        object->AddComponent<Image>();
        field = object->AddComponent<InputField>();
        GameObject* labelObject = Make("Label", {0, 0}, {1, 1}, {0, 1}, {0, 0}, {0, 0}, object);
        label = labelObject->AddComponent<Text>();
        label->SetFontSize(20);
        label->SetEnableWordWrapping(false);
        label->SetRaycastTarget(false);
        field->SetTextComponent(label);
        field->onValueChanged.Subscribe([this](std::string s) { changes.push_back(s); });
    }
    // Runs a little script: < > [ ] are Left, Right, Home, End (^ before one holds Shift), B and D
    // Backspace and Delete, R Return, and {text} types text.
    void Run(const std::string& script) {
        bool shift = false;
        for (size_t i = 0; i < script.size(); ++i) {
            char c = script[i];
            if (c == '{') {
                size_t close = script.find('}', i);
                field->ProcessTextInput(script.substr(i + 1, close - i - 1));
                i = close;
                continue;
            }
            switch (c) {
                case '^': shift = true; continue;
                case '<': field->ProcessEditKey(Key::Left, shift); break;
                case '>': field->ProcessEditKey(Key::Right, shift); break;
                case '[': field->ProcessEditKey(Key::Home, shift); break;
                case ']': field->ProcessEditKey(Key::End, shift); break;
                case 'B': field->ProcessEditKey(Key::Backspace); break;
                case 'D': field->ProcessEditKey(Key::Delete); break;
                case 'R': field->ProcessEditKey(Key::Return); break;
                default: ADD_FAILURE() << "bad script character " << c;
            }
            shift = false;
        }
    }
    Rect CanvasRectOf(const std::string& child) {
        Transform* t = label->transform().Find(child);
        EXPECT_NE(t, nullptr) << child;
        return t ? static_cast<RectTransform&>(*t).canvasRect() : Rect{};
    }
    bool Shows(const std::string& child) {
        Transform* t = label->transform().Find(child);
        return t && t->gameObject()->activeInHierarchy();
    }
};

}  // namespace

TEST_F(Field, KeysEditAtTheCaretAndNeverSplitACharacter) {
    struct Case {
        const char* start;
        const char* script;
        const char* text;
        int caret;
        const char* selected;
        int limit = 0;
        InputField::LineType lines = InputField::LineType::SingleLine;
        InputField::ContentType content = InputField::ContentType::Standard;
    };
    const std::vector<Case> cases = {
        {"abc", "<<{X}", "aXbc", 2, ""},
        {"abc", "[D", "bc", 0, ""},
        {"abc", "[B", "abc", 0, ""},
        {"abc", "B", "ab", 2, ""},
        {"abc", ">>>", "abc", 3, ""},
        {"a\xF0\x9F\x98\x80" "b", "<B", "ab", 1, ""},
        {"a\xF0\x9F\x98\x80" "b", "[>D", "ab", 1, ""},
        {"h\xC3\xA9llo", "[^>^>", "h\xC3\xA9llo", 2, "h\xC3\xA9"},
        {"h\xC3\xA9llo", "[^>^>{J}", "Jllo", 1, ""},
        {"abcdef", "^<^<^<<{-}", "abc-def", 4, ""},
        {"abcdef", "[^>^>>", "abcdef", 2, ""},
        {"abc", "^[{x}", "x", 1, ""},
        {"abc", "^[B", "", 0, ""},
        {"abcd", "[>^>^>D", "ad", 1, ""},
        {"abcd", "[>{XY}", "abcd", 1, "", 4},
        {"abcd", "[>^>^>{XYZ}", "aXYd", 3, "", 4},
        {"ab", "[>{" "\xF0\x9F\x98\x80" "}", "ab", 1, "", 3},
        {"ab", "[>{x\ny\tz}", "axyzb", 4, ""},
        {"ab", "[>R{c}", "a\ncb", 3, "", 0, InputField::LineType::MultiLineNewline},
        {"one\ntwo", "<[^]", "one\ntwo", 7, "two", 0, InputField::LineType::MultiLineNewline},
        {"12", "[{-}]{-}{3}", "-123", 4, "", 0, InputField::LineType::SingleLine, InputField::ContentType::IntegerNumber},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " / " + c.script);
        field->DeactivateInputField();
        field->SetLineType(c.lines);
        field->SetContentType(c.content);
        field->SetCharacterLimit(c.limit);
        field->SetText(c.start);
        field->ActivateInputField();
        ASSERT_TRUE(field->isFocused());
        EXPECT_EQ(field->caretPosition(), int(codec::ToCodePoints(c.start).size()));  // focus puts it at the end
        changes.clear();
        Run(c.script);
        EXPECT_EQ(field->text(), c.text);
        EXPECT_EQ(label->text(), c.text);
        EXPECT_EQ(field->caretPosition(), c.caret);
        EXPECT_EQ(field->selectedText(), c.selected);
        // One change event per edit that changed the text, none otherwise.
        if (std::string(c.text) == c.start) EXPECT_TRUE(changes.empty());
        else EXPECT_EQ(changes.back(), c.text);
    }
}

TEST_F(Field, APressPlacesTheCaretAndADragSelects) {
    field->SetText("abcdef");
    struct Case {
        float x;
        int caret;
    };
    for (const Case& c : {Case{23, 2}, Case{27, 3}, Case{2, 0}, Case{59, 6}, Case{390, 6}}) {
        SCOPED_TRACE(c.x);
        events->Click({c.x, 290});
        ASSERT_TRUE(field->isFocused());
        EXPECT_EQ(field->caretPosition(), c.caret);
    }
    events->PointerDown({12, 290});
    events->PointerMove({38, 290}, true);
    events->PointerUp({38, 290});
    EXPECT_EQ(field->selectedText(), "bcd");
    EXPECT_EQ(field->selectionRange(), std::make_pair(1, 4));
    events->SendTextInput("Z");
    EXPECT_EQ(field->text(), "aZef");
    EXPECT_EQ(field->caretPosition(), 2);
    // Dragging back past the anchor selects to its left.
    events->PointerDown({42, 290});
    events->PointerMove({3, 290}, true);
    events->PointerUp({3, 290});
    EXPECT_EQ(field->selectedText(), "aZef");
}

TEST_F(Field, TheCaretBlinksOnRealTimeAtTheInsertionPointAndTheSelectionIsHighlighted) {
    field->SetText("abcdef");
    events->Click({23, 290});
    ASSERT_EQ(field->caretPosition(), 2);
    Time::SetTimeScale(0);
    runtime.Step(0.25f);
    ASSERT_TRUE(Shows("Caret"));
    Rect caret = CanvasRectOf("Caret");
    EXPECT_FLOAT_EQ(caret.x, 20);
    EXPECT_FLOAT_EQ(caret.y + caret.height, 300);  // the top of the first line
    EXPECT_FLOAT_EQ(caret.height, 25);
    // Drawn as a quad at the insertion point, after the text.
    gfx::DrawList list;
    UiRenderer::DrawAll(list);
    bool drawn = false;
    for (const auto& command : list.Commands())
        if (auto* quad = std::get_if<gfx::QuadCommand>(&command))
            drawn = drawn || (quad->rect.x == 20 && quad->rect.y == 0 && quad->rect.height == 25);
    EXPECT_TRUE(drawn);
    // Shown for half of each 1/0.85 s blink, hidden for the other half; an edit shows it at once.
    runtime.Step(0.25f);
    EXPECT_TRUE(Shows("Caret"));
    runtime.Step(0.25f);
    EXPECT_FALSE(Shows("Caret"));
    EXPECT_FALSE(field->caretVisible());
    field->ProcessEditKey(Key::Right);
    EXPECT_TRUE(field->caretVisible());
    runtime.Step(0.125f);
    EXPECT_TRUE(Shows("Caret"));
    EXPECT_FLOAT_EQ(CanvasRectOf("Caret").x, 30);
    Time::SetTimeScale(1);

    // A selection: highlighted band over its characters, no caret.
    field->ProcessEditKey(Key::Left, true);
    field->ProcessEditKey(Key::Left, true);
    runtime.Step(0.125f);
    EXPECT_FALSE(Shows("Caret"));
    ASSERT_TRUE(Shows("Selection 0"));
    Rect band = CanvasRectOf("Selection 0");
    EXPECT_FLOAT_EQ(band.x, 10);
    EXPECT_FLOAT_EQ(band.width, 20);
    // Losing focus hides both.
    field->DeactivateInputField();
    EXPECT_FALSE(Shows("Caret"));
    EXPECT_FALSE(Shows("Selection 0"));
}

TEST_F(Field, TheArrowKeysOfTheInputLayerMoveTheCaretWhenDrivenByIt) {
    InputSystem& input = InputSystem::Main();
    input.AttachTo(runtime);
    events->driveFromInput = true;
    field->SetText("abc");
    field->ActivateInputField();
    input.PushKey(KeyCode::LeftShift, true);
    input.PushKey(KeyCode::LeftArrow, true);
    runtime.Step(1 / 60.0f);
    input.PushKey(KeyCode::LeftArrow, false);
    input.PushKey(KeyCode::LeftShift, false);
    runtime.Step(1 / 60.0f);
    EXPECT_EQ(field->selectedText(), "c");
    input.PushKey(KeyCode::Home, true);
    runtime.Step(1 / 60.0f);
    input.PushKey(KeyCode::Home, false);
    runtime.Step(1 / 60.0f);
    EXPECT_EQ(field->caretPosition(), 0);
    EXPECT_EQ(field->selectedText(), "");
    events->driveFromInput = false;
}
