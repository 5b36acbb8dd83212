/*
 * Supplies the sample types that asset documents are read into, and the step that makes them known
 * to a type registry. The components cover plain values, references into a template, a polymorphic
 * record and a link to a shared data asset. Mover's life-cycle calls append lines to one
 * process-wide journal, which cases compare as a whole, so entries left from earlier work would
 * show up in the result.
 */
#pragma once
// Components and data assets the asset tests build templates, scenes and records from.
#include <string>
#include <vector>

#include "platform/assets/AssetTypes.h"
#include "platform/assets/DataAsset.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilder.h"

namespace assettest {

// Writes each life-cycle call to a shared journal, with what it can see of its references.
inline std::vector<std::string>& Journal() {
    // A static local of an inline function is one object across all files that include this
    // header.
    static std::vector<std::string> journal;
    return journal;
}

struct Shape {
    static constexpr std::string_view kTypeName = "Test.Shape";
    static constexpr std::string_view kModuleName = "Test";
    // The virtual destructor makes Shape polymorphic, which lets a case cast a held Shape to
    // Circle at run time.
    virtual ~Shape() = default;
    float size = 1;
};

struct Circle : Shape {
    static constexpr std::string_view kTypeName = "Test.Circle";
    static constexpr std::string_view kModuleName = "Test";
    float radius = 0;
};

// Declared early because Mover holds a shared_ptr to it, while the full type follows below.
struct LevelConfig;

struct Mover : platform::Component {
    static constexpr std::string_view kTypeName = "Test.Mover";
    static constexpr std::string_view kModuleName = "Test";
    int speed = 1;
    platform::Ref<platform::GameObject> target;
    platform::Ref<Mover> buddy;
    std::vector<platform::Ref<platform::Transform>> points;
    std::shared_ptr<Shape> shape;
    std::shared_ptr<LevelConfig> config;

    // Reads the buddy's speed, not just its presence, so the journal line shows whether the
    // buddy's fields were filled before this Awake ran.
    void Awake() override {
        Journal().push_back("Awake " + name() + " buddy=" + (buddy ? std::to_string(buddy->speed) : "none"));
    }
    void OnEnable() override { Journal().push_back("OnEnable " + name()); }
};

struct Label : platform::Component {
    static constexpr std::string_view kTypeName = "Test.Label";
    static constexpr std::string_view kModuleName = "Test";
    std::string text;
};

// Registered without a factory: cannot be made from data.
struct Frozen : platform::Component {
    static constexpr std::string_view kTypeName = "Test.Frozen";
    static constexpr std::string_view kModuleName = "Test";
};

// Never registered.
struct Unlisted : platform::Component {};

struct LevelConfig : platform::DataAsset {
    static constexpr std::string_view kTypeName = "Test.LevelConfig";
    static constexpr std::string_view kModuleName = "Test";
    int width = 5;
    std::string title = "untitled";
    std::shared_ptr<LevelConfig> next;
};

// The names given to Field are the keys that the documents use. A component's keys sit under
// "fields", while LevelConfig's sit at the top of its document.
inline void RegisterTestTypes(platform::reflect::TypeRegistry& registry) {
    platform::RegisterAssetTypes(registry);
    platform::json::RegisterRecord<Shape>(registry).Field("size", &Shape::size);
    platform::json::RegisterRecord<Circle>(registry).Base<Shape>().Field("radius", &Circle::radius);
    platform::json::RegisterRecord<Mover>(registry)
        .Base<platform::Component>()
        .Field("speed", &Mover::speed)
        .Field("target", &Mover::target)
        .Field("buddy", &Mover::buddy)
        .Field("points", &Mover::points)
        .Field("shape", &Mover::shape)
        .Field("config", &Mover::config);
    platform::json::RegisterRecord<Label>(registry).Base<platform::Component>().Field("text", &Label::text);
    platform::json::RegisterRecord<Frozen>(registry).Base<platform::Component>().NoFactory();
    platform::json::RegisterRecord<LevelConfig>(registry)
        .Base<platform::DataAsset>()
        .Field("width", &LevelConfig::width)
        .Field("title", &LevelConfig::title)
        .Field("next", &LevelConfig::next);
}

}  // namespace assettest
