/*
 * Builds small widget trees on the fixture's 400 by 300 canvas, feeds them pointer, key and text
 * events by hand, and checks the values, tints and rectangles that result. Widgets that are
 * clicked or dragged carry an Image for the pointer to hit, while labels and check marks drawn
 * over them have raycasts switched off so that they do not take the press. Change callbacks append
 * to local vectors, so the tests compare the number and order of notifications as well as the
 * final state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

using namespace uitest;

namespace {

struct Widgets : UiFixture {};

TEST_F(Widgets, InputFieldLimitCountsUtf16UnitsAndCutsWholeCharacters) {
    struct Case {
        const char* text;
        int limit;
        const char* kept;
    };
    // The strings are UTF-8 but the limit counts UTF-16 units: U+00E9 takes two bytes and one
    // unit, so a limit of 2 keeps four bytes. A limit of 0 means no limit, yet the text is still
    // checked, which is why the bad byte is replaced there too.
    const Case cases[] = {
        {"abcdef", 3, "abc"},
        {"a\xF0\x9F\x98\x80z", 3, "a\xF0\x9F\x98\x80"},  // a + emoji = 3 units
        {"a\xF0\x9F\x98\x80z", 2, "a"},                  // never half a surrogate pair
        {"\xC3\xA9\xC3\xA9\xC3\xA9", 2, "\xC3\xA9\xC3\xA9"},
        {"abc", 0, "abc"},
        {"ab\xFF", 0, "ab\xEF\xBF\xBD"},  // a bad byte becomes U+FFFD
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(InputField::TruncateUtf16(c.text, c.limit), c.kept);
    }
}

TEST_F(Widgets, InputFieldEditsWhileFocusedAndReportsChanges) {
    GameObject* fieldObject = Box("Field", {200, 150}, {200, 40});
    fieldObject->AddComponent<Image>();
    auto* field = fieldObject->AddComponent<InputField>();
    GameObject* labelObject = Box("Label", {0, 0}, {200, 40}, fieldObject);
    auto* label = labelObject->AddComponent<Text>();
    label->SetRaycastTarget(false);
    field->SetTextComponent(label);
    field->SetCharacterLimit(4);
    std::vector<std::string> changes, ends;
    field->onValueChanged.Subscribe([&](std::string s) { changes.push_back(s); });
    field->onEndEdit.Subscribe([&](std::string s) { ends.push_back(s); });

    events->SendTextInput("ignored");  // nothing selected yet
    EXPECT_EQ(field->text(), "");
    events->Click({200, 150});
    ASSERT_TRUE(field->isFocused());
    events->SendTextInput("ab");
    // The chunk is cut, not refused whole: "c" brings the text to 3 units and is kept, and the
    // emoji's two units would pass the limit of 4.
    events->SendTextInput("c\xF0\x9F\x98\x80");  // the emoji does not fit: 5 units
    EXPECT_EQ(field->text(), "abc");
    events->SendTextInput("d\ne");  // no new line on one line; the limit stops at 4
    EXPECT_EQ(field->text(), "abcd");
    events->SendKey(EventSystem::Key::Backspace);
    EXPECT_EQ(label->text(), "abc");
    // One entry per accepted edit, however many characters it brought; the text sent before the
    // field had focus left none.
    EXPECT_EQ(changes, (std::vector<std::string>{"ab", "abc", "abcd", "abc"}));
    events->SendKey(EventSystem::Key::Return);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"abc"}));
    // Text set directly is cut to the limit too; the same text raises nothing.
    field->SetText("wxyz!");
    // The call before was cut to "wxyz", so this one equals the stored text and the count goes
    // from 4 to 5, not 6.
    field->SetText("wxyz");
    EXPECT_EQ(field->text(), "wxyz");
    EXPECT_EQ(changes.size(), 5u);
    // Pressing elsewhere ends editing.
    events->Click({200, 150});
    // The field covers x 100 to 300 and y 130 to 170, so this press misses it. Editing ends with a
    // second onEndEdit even though nothing was typed since the last focus.
    events->Click({10, 10});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends.size(), 2u);
}

TEST_F(Widgets, ButtonTintFollowsTheState) {
    GameObject* b = Box("Button", {200, 150}, {100, 40});
    auto* image = b->AddComponent<Image>();
    auto* button = b->AddComponent<Button>();
    ColorBlock colors;
    colors.pressedColor = Color(0.5f, 0.5f, 0.5f, 1);
    button->SetColors(colors);
    // The normal tint is in place before any pointer event arrives. Expected colours are read from
    // the same block, so the defaults can change without breaking the test.
    EXPECT_EQ(image->stateTint(), colors.normalColor);
    events->PointerMove({200, 150}, false);
    EXPECT_EQ(image->stateTint(), colors.highlightedColor);
    events->PointerDown({200, 150});
    EXPECT_EQ(image->stateTint(), colors.pressedColor);
    events->PointerUp({200, 150});
    // The group sits on the button's own object, and switching it off must retint the button at
    // once, with no further pointer event.
    b->AddComponent<CanvasGroup>()->SetInteractable(false);
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Disabled);
    EXPECT_EQ(image->stateTint(), colors.disabledColor);
}

TEST_F(Widgets, TogglesFlipAndAGroupKeepsOneOn) {
    auto* group = canvasObject->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> log;
    for (int i = 0; i < 3; ++i) {
        // Centres are 50, 150 and 250 with a width of 80, so neighbours are 20 units apart and a
        // click on a centre hits one toggle.
        GameObject* t = Box("T" + std::to_string(i), {50 + 100.0f * float(i), 150}, {80, 80});
        t->AddComponent<Image>();
        auto* toggle = t->AddComponent<Toggle>();
        GameObject* check = Box("Check", {0, 0}, {20, 20}, t);
        toggle->SetGraphic(check->AddComponent<Image>());
        check->GetComponent<Image>()->SetRaycastTarget(false);
        // The index is captured by value because the loop variable is gone when the callback runs;
        // the log is shared by reference.
        toggle->onValueChanged.Subscribe([&log, i](bool on) { log.push_back(std::to_string(i) + (on ? "+" : "-")); });
        toggles.push_back(toggle);
    }
    events->Click({50, 150});
    EXPECT_TRUE(toggles[0]->isOn());
    EXPECT_FLOAT_EQ(toggles[0]->graphic()->rendererAlpha(), 1);
    EXPECT_FLOAT_EQ(toggles[1]->graphic()->rendererAlpha(), 0);
    events->Click({50, 150});
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_EQ(log, (std::vector<std::string>{"0+", "0-"}));

    log.clear();
    // All three toggles are off when they join, and joining raises no event: the log checked below
    // starts with the click on toggle 1.
    for (Toggle* t : toggles) t->SetGroup(group);
    events->Click({150, 150});
    events->Click({250, 150});
    // The toggle that loses its place reports off before the new one reports on.
    EXPECT_EQ(log, (std::vector<std::string>{"1+", "1-", "2+"}));
    // The last one on stays on without allowSwitchOff.
    events->Click({250, 150});
    EXPECT_TRUE(toggles[2]->isOn());
    EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{toggles[2]});
    group->allowSwitchOff = true;
    events->Click({250, 150});
    EXPECT_FALSE(group->AnyTogglesOn());
    toggles[1]->SetIsOnWithoutNotify(true);
    // The silent setter adds no entry, so the last one is still from the click that switched
    // toggle 2 off.
    EXPECT_EQ(log.back(), "2-");
}

TEST_F(Widgets, SliderFollowsThePointerAndMovesItsFill) {
    GameObject* s = Box("Slider", {200, 150}, {200, 20});
    s->AddComponent<Image>();
    // Both rects stretch over their parent with no size delta, so the fill's size depends on its
    // anchors alone, which the slider moves.
    GameObject* fillArea = Make("Fill Area", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, s);
    GameObject* fill = Make("Fill", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, fillArea);
    auto* slider = s->AddComponent<Slider>();
    slider->SetFillRect(&Rt(fill));
    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    std::vector<float> values;
    slider->onValueChanged.Subscribe([&](float v) { values.push_back(v); });
    events->PointerDown({150, 150});  // a quarter along
    EXPECT_FLOAT_EQ(slider->value(), 2);  // 2.5 rounds to even
    // The slider runs from x 100 to 300, so 290 is 0.95 of the way: 9.5, rounded to the even 10.
    events->PointerMove({290, 150}, true);
    EXPECT_FLOAT_EQ(slider->value(), 10);
    events->PointerMove({400, 150}, true);  // past the end: clamped, no event
    events->PointerUp({400, 150});
    EXPECT_EQ(values, (std::vector<float>{2, 10}));
    EXPECT_FLOAT_EQ(Rt(fill).anchorMax().x, 1);
    slider->SetValue(5);
    // Half of the range gives half of the 200 units: the fill starts at x 100 and is 100 wide,
    // with y 140 being the centre 150 less half the height.
    EXPECT_TRUE(RectNear(Rt(fill).canvasRect(), {100, 140, 100, 20}));
    slider->SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(slider->value(), 0);
}

TEST_F(Widgets, ImageFillAndCanvasGroupAlphaAreClamped) {
    auto* image = Box("Bar", {200, 150}, {100, 20})->AddComponent<Image>();
    image->SetFillAmount(1.5f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1);
    // NaN fails every comparison, so a plain range check could let it through; it has to end as 0.
    image->SetFillAmount(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(image->fillAmount(), 0);
    auto* outer = canvasObject->AddComponent<CanvasGroup>();
    outer->SetAlpha(-2);
    EXPECT_FLOAT_EQ(outer->alpha(), 0);
    outer->SetAlpha(0.5f);
    auto* inner = image->gameObject()->AddComponent<CanvasGroup>();
    inner->SetAlpha(0.5f);
    // Alphas multiply up the parents: 0.5 on the image times 0.5 on the canvas is 0.25. Ignoring
    // the parent groups leaves the image's own 0.5.
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*image->gameObject()), 0.25f);
    inner->SetIgnoreParentGroups(true);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*image->gameObject()), 0.5f);
}

}  // namespace
