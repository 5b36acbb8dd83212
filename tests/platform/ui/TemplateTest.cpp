/*
 * Builds a whole window from a JSON template and then uses it as a player would. The UI types are
 * registered first, since the reader gets its types from that registry. The reader then adds the
 * tree under the canvas, reads the fields and activates the objects, in that order. After that the
 * test checks the values read, the layout, a click, the disabled tint and the text shown by the
 * input field.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/assets/ObjectTreeReader.h"
#include "platform/base/Log.h"
#include "platform/json/JsonText.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiTypes.h"

using namespace uitest;

namespace {

struct Templates : UiFixture {};

TEST_F(Templates, AWindowComesFromATemplateAndWorks) {
    reflect::TypeRegistry registry;
    RegisterUiTypes(registry);
    RegisterUiTypes(registry);  // twice changes nothing
    // Opened before the parse, so it covers what parsing, reading and activating log.
    ScopedLogCapture log;
    // Some values test the edges: alpha 3 is out of range, the colour has no alpha, and the input
    // text is longer than its limit. A "$ref" names an object id, and the field receives a
    // component of that object. The reference to "label" comes before the object with that id, so
    // it can be resolved only once the tree is known.
    auto document = json::JsonText::Parse(R"({
      "name": "Window",
      "transform": { "type": "Platform.RectTransform", "position": [0, 0, 0],
                     "fields": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } },
      "components": [ { "type": "Platform.CanvasGroup", "fields": { "alpha": 3 } },
                      { "type": "Platform.VerticalLayoutGroup",
                        "fields": { "padding": [10, 10, 10, 10], "spacing": 5, "childForceExpandHeight": false } } ],
      "children": [
        { "name": "Title", "transform": { "type": "Platform.RectTransform" },
          "components": [ { "type": "Platform.Text",
                            "fields": { "text": "Hello <link=\"a\">you</link>", "fontSize": 20, "raycastTarget": false } },
                          { "type": "Platform.LayoutElement", "fields": { "preferredHeight": 30 } } ] },
        { "name": "Ok", "id": "ok", "transform": { "type": "Platform.RectTransform" },
          "components": [ { "type": "Platform.Image", "fields": { "color": [1, 0, 0] } },
                          { "type": "Platform.Button", "fields": { "targetGraphic": { "$ref": "ok" },
                            "colors": { "disabledColor": [0, 0, 0, 0.5] } } },
                          { "type": "Platform.LayoutElement", "fields": { "preferredHeight": 40 } } ] },
        { "name": "Name", "transform": { "type": "Platform.RectTransform" },
          "components": [ { "type": "Platform.Image" },
                          { "type": "Platform.InputField",
                            "fields": { "characterLimit": 3, "text": "abcdef", "textComponent": { "$ref": "label" } } },
                          { "type": "Platform.LayoutElement", "fields": { "preferredHeight": 40 } } ],
          "children": [ { "name": "Label", "id": "label", "transform": { "type": "Platform.RectTransform" },
                          "components": [ { "type": "Platform.Text", "fields": { "raycastTarget": false } } ] } ] }
      ]
    })");
    ASSERT_TRUE(document);
    ObjectTreeReader reader(registry, "test window");
    GameObject* window = reader.AddRoot(*document, &canvasObject->transform());
    reader.ReadFields();
    reader.Activate();
    // The out-of-range alpha and the overlong text are corrected silently, without a warning.
    EXPECT_EQ(log->Count(LogLevel::Warning), 0u);
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);

    EXPECT_FLOAT_EQ(window->GetComponent<CanvasGroup>()->alpha(), 1);  // clamped
    GameObject* ok = window->transform().Find("Ok")->gameObject();
    auto* button = ok->GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    // The id "ok" belongs to the button's own object, and the reference ends up at the Image on
    // it.
    EXPECT_EQ(button->targetGraphic(), ok->GetComponent<Image>());
    EXPECT_EQ(ok->GetComponent<Image>()->color(), Color(1, 0, 0, 1));
    // Laid out by the template's group: 300 high screen, padding 10, title 30, spacing 5.
    LayoutRebuilder::RebuildIfDirty();
    // The button is the second child, so its lower edge is at 215; its width is 400 - 10 - 10 =
    // 380.
    EXPECT_TRUE(RectNear(Rt(ok).canvasRect(), {10, 300 - 10 - 30 - 5 - 40, 380, 40}));
    int clicks = 0;
    button->onClick.Subscribe([&] { ++clicks; });
    events->Click(Rt(ok).screenRect().center());
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(false);
    // The tint is the template's disabledColor and must be in place at once, as no frame is run in
    // between.
    EXPECT_EQ(ok->GetComponent<Image>()->stateTint(), Color(0, 0, 0, 0.5f));

    auto* field = window->transform().Find("Name")->gameObject()->GetComponent<InputField>();
    EXPECT_EQ(field->text(), "abc");
    // The text cut to three characters must also reach the label that the reference names.
    EXPECT_EQ(field->textComponent()->text(), "abc");
    auto* title = window->transform().Find("Title")->gameObject()->GetComponent<Text>();
    EXPECT_EQ(title->parsedText(), "Hello you");
}

}  // namespace
