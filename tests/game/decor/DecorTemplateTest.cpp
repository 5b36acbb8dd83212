// The decor components as level and scene templates name them: type names, field names and forms.
#include <gtest/gtest.h>

#include "game/decor/CameraFocus.h"
#include "game/decor/CollectedFundsText.h"
#include "game/decor/FundsCollectorReceiver.h"
#include "game/decor/FundsCollectorTrigger.h"
#include "game/decor/FundsCollectorTrigger2D.h"
#include "game/decor/Instructions.h"
#include "game/decor/LevelFill.h"
#include "game/decor/SoundToggle.h"
#include "game/shell/ShellTypes.h"
#include "platform/assets/ObjectTreeReader.h"
#include "platform/json/JsonText.h"
#include "tests/game/decor/DecorTestSupport.h"
#include "tests/game/GameLayers.h"

namespace {

using platform::GameObject;

// Adds nothing to its base; it only gives the suite its name.
struct DecorTemplate : decortest::DecorTest {};

TEST_F(DecorTemplate, EveryComponentReadsFromATemplate) {
    auto& registry = platform::reflect::TypeRegistry::Default();
    // The template refers to components by type name, so the types must be registered before the
    // reader looks them up.
    gametest::RegisterEveryLayer(registry);
    // The components refer to "hint", "a" and "b" before the children with these ids appear in the
    // text, so the references can only be resolved once the whole tree has been built. The two
    // components without a "fields" entry keep their defaults.
    auto document = platform::json::JsonText::Parse(R"({
      "name": "GameScene",
      "components": [
        { "type": "Tessary.Core.Instructions", "fields": { "instructionsHolder": { "$ref": "hint" }, "tutorialRemindTime": 5 } },
        { "type": "Tessary.Core.LevelFill", "fields": { "levelSides": [ { "$ref": "a" }, { "$ref": "b" } ] } },
        { "type": "Qorvane.HyperCasual.Behaviours.CameraFocus",
          "fields": { "bounds": { "center": [1, 2, 0], "size": [10, 5, 0] } } },
        { "type": "Qorvane.FundsCollector.FundsCollectorTrigger",
          "fields": { "amount": { "stringValue": "25" }, "disableOnCollect": true } },
        { "type": "Qorvane.FundsCollector.FundsCollectorTrigger2D" },
        { "type": "Qorvane.FundsCollector.FundsCollectorReceiver" },
        { "type": "Qorvane.FundsCollector.CollectedFundsText",
          "fields": { "root": { "$ref": "hint" }, "amountText": { "$ref": "a" } } },
        { "type": "Tessary.UI.SoundToggle", "fields": { "enabledStateObject": { "$ref": "b" } } }
      ],
      "children": [ { "name": "Hint", "id": "hint" }, { "name": "A", "id": "a" }, { "name": "B", "id": "b" } ]
    })");
    ASSERT_TRUE(document);
    platform::ObjectTreeReader reader(registry, "decor template");
    // The order of the three calls matters: AddRoot creates the objects, ReadFields fills in
    // values and references between them, and Activate comes last so that components wake with
    // their fields set.
    GameObject* scene = reader.AddRoot(*document, nullptr);
    reader.ReadFields();
    reader.Activate();
    // Reading must be silent. This also covers problems that the field checks below would not
    // notice.
    EXPECT_EQ(log->Count(platform::LogLevel::Warning), 0u);
    EXPECT_EQ(log->Count(platform::LogLevel::Error), 0u);
    ASSERT_NE(scene, nullptr);
    // Find goes by the name "Hint", while the references in the template go by the id "hint".
    GameObject* hint = scene->transform().Find("Hint")->gameObject();
    GameObject* a = scene->transform().Find("A")->gameObject();

    auto* instructions = scene->GetComponent<tessary::core::Instructions>();
    ASSERT_NE(instructions, nullptr);
    EXPECT_EQ(instructions->instructionsHolder.Get(), hint);
    EXPECT_EQ(instructions->tutorialRemindTime, 5.0f);
    EXPECT_FALSE(hint->activeSelf());  // hidden when the hint wakes

    auto* fill = scene->GetComponent<tessary::core::LevelFill>();
    ASSERT_NE(fill, nullptr);
    ASSERT_EQ(fill->levelSides.size(), 2u);
    // The same id "a" gives a transform here and a game object for the label's amountText below:
    // the type of the field decides what a reference resolves to.
    EXPECT_EQ(fill->levelSides[0].Get(), &a->transform());

    auto* focus = scene->GetComponent<qorvane::hypercasual::behaviours::CameraFocus>();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->bounds.center, platform::Vector3(1, 2, 0));
    // The template gives the full size, not half of it: 10 by 5 around the centre.
    EXPECT_EQ(focus->bounds.size(), platform::Vector3(10, 5, 0));

    auto* trigger = scene->GetComponent<qorvane::fundscollector::FundsCollectorTrigger>();
    ASSERT_NE(trigger, nullptr);
    // The amount is written as the text "25" inside "stringValue" and is compared in full decimal
    // digits.
    EXPECT_EQ(trigger->amount.ToDecimalString(), "25");
    EXPECT_TRUE(trigger->disableOnCollect);
    // This component and the receiver have no fields in the template, so only their presence is
    // checked.
    EXPECT_NE(scene->GetComponent<qorvane::fundscollector::FundsCollectorTrigger2D>(), nullptr);
    EXPECT_NE(scene->GetComponent<qorvane::fundscollector::FundsCollectorReceiver>(), nullptr);

    auto* label = scene->GetComponent<qorvane::fundscollector::CollectedFundsText>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->root.Get(), hint);
    EXPECT_EQ(label->amountText.SceneObject(), a);

    auto* toggle = scene->GetComponent<tessary::ui::SoundToggle>();
    ASSERT_NE(toggle, nullptr);
    // The toggle's reference "b" has to lead to the child named "B".
    EXPECT_EQ(toggle->enabledStateObject.Get(), scene->transform().Find("B")->gameObject());
}

}  // namespace
