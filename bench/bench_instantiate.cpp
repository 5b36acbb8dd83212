// Cost of copying an object template of 200 objects with 2 components each (one with a scene
// object reference into the template, one with a text), with Awake/OnEnable of the copy.
//   BM_InstantiateTemplate: Instantiate(template) (us per instantiation)
//   BM_BuildByHandFloor:    the same 200 objects and 400 components made directly in code, fields
//                           set by assignment (the floor the field-table copy is compared with)
// Each iteration also destroys its copy, outside the measured time.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/assets/AssetSystem.h"
#include "platform/assets/AssetTypes.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/core/GameObject.h"
#include "platform/json/RecordBuilder.h"
#include "platform/runtime/Runtime.h"

namespace {

// Builds one 200-object tree in two ways and times each. In the first benchmark a generated JSON
// document is registered as a catalog template, loaded through the asset system and copied on each
// pass, with the first copy checked for size, references and awakening. The second assembles the
// same shape with direct calls and serves as the baseline. The tree layout is written out twice,
// once as text and once as code, so a change to one must be made in the other or the two timings
// stop being comparable.
constexpr int kObjects = 200;

struct Spinner : platform::Component {
    // TemplateDocument spells this string out as the component's "type", so the two have to change
    // together; the same holds for the Caption name.
    static constexpr std::string_view kTypeName = "Bench.Spinner";
    static constexpr std::string_view kModuleName = "Bench";
    float speed = 1;
    platform::Ref<platform::GameObject> target;
    // Not registered as a field, so the document never sets it: a fresh copy starts at 0 and a
    // single Awake brings it to 1, which the copy check relies on.
    int awakened = 0;
    void Awake() override { ++awakened; }
};

struct Caption : platform::Component {
    static constexpr std::string_view kTypeName = "Bench.Caption";
    static constexpr std::string_view kModuleName = "Bench";
    std::string text;
};

// The field names given here are the keys that TemplateDocument writes under "fields". The
// registry filled here serves both the asset system that loads the template and the Instantiate
// call that copies it.
void Register(platform::reflect::TypeRegistry& registry) {
    platform::RegisterAssetTypes(registry);
    platform::json::RegisterRecord<Spinner>(registry)
        .Base<platform::Component>()
        .Field("speed", &Spinner::speed)
        .Field("target", &Spinner::target);
    platform::json::RegisterRecord<Caption>(registry).Base<platform::Component>().Field("text", &Caption::text);
}

// A root with 19 groups of 10 objects and 9 more leaves under the root: 200 objects; every
// spinner targets the root or its group.
std::string TemplateDocument() {
    // Built by appending only (g++ 12 warns falsely on some "literal" + std::string forms at -O2).
    std::string doc;
    // Appends one object but leaves its closing brace off, so the caller can either add a
    // "children" array or close it at once. The id must be unique in the document because "$ref"
    // targets name objects by it.
    auto node = [&doc](const std::string& name, const std::string& id, const std::string& target) {
        doc.append("{\"id\":\"").append(id).append("\",\"name\":\"").append(name);
        doc.append("\",\"transform\":{\"position\":[1,2,3]},\"components\":[{\"type\":\"Bench.Spinner\",");
        doc.append("\"fields\":{\"speed\":2.5,\"target\":{\"$ref\":\"").append(target).append("\"}}},");
        doc.append("{\"type\":\"Bench.Caption\",\"fields\":{\"text\":\"").append(name).append("\"}}]");
    };
    node("Root", "root", "root");
    doc.append(",\"children\":[");
    // Counts the root, then each group and item as it is written: 1 + 19 * (1 + 9) = 191 when the
    // group loop ends.
    int made = 1;
    for (int g = 0; g < 19; ++g) {
        std::string gid = "g";
        gid.append(std::to_string(g));
        if (g) doc.push_back(',');
        node("Group", gid, "root");
        doc.append(",\"children\":[");
        ++made;
        for (int i = 0; i < 9; ++i, ++made) {
            if (i) doc.push_back(',');
            std::string id = gid;
            id.append("i").append(std::to_string(i));
            node("Item", id, gid);
            doc.push_back('}');
        }
        doc.append("]}");
    }
    // Fills up from 191 to 199, giving nine leaves with ids l191 to l199. The comma can be written
    // unconditionally because the groups already precede the leaves in the array.
    for (; made < kObjects; ++made) {
        doc.push_back(',');
        std::string id = "l";
        id.append(std::to_string(made));
        node("Leaf", id, "root");
        doc.push_back('}');
    }
    doc.append("]}");
    return doc;
}

// Counts the object itself plus all its descendants, so a lone object gives 1.
int CountObjects(const platform::GameObject& go) {
    int n = 1;
    for (int i = 0; i < go.childCount(); ++i) n += CountObjects(*go.GetChildObject(i));
    return n;
}

void BM_InstantiateTemplate(benchmark::State& state) {
    platform::reflect::TypeRegistry registry;
    Register(registry);
    platform::Runtime runtime;
    auto catalog = std::make_shared<platform::AssetCatalog>();
    platform::AssetEntry entry;
    entry.address = "Bench/Board";
    entry.kind = platform::AssetKind::Template;
    entry.content = TemplateDocument();
    catalog->Add(entry);
    platform::AssetSystemSettings settings;
    settings.catalog = catalog;
    settings.registry = &registry;
    auto assets = std::make_unique<platform::AssetSystem>(runtime, settings);
    auto handle = assets->LoadTemplate("Bench/Board");
    // One frame is stepped between the load request and reading its result; a missing or wrongly
    // sized template ends the benchmark before anything is timed.
    runtime.Step(1 / 60.0f);
    auto board = handle.Result();
    if (!board || CountObjects(*board->root()) != kObjects) {
        state.SkipWithError("the template was not built with 200 objects");
        return;
    }

    bool checked = false;
    for (auto _ : state) {
        platform::GameObject* copy = platform::Instantiate(*board, nullptr, registry);
        benchmark::DoNotOptimize(copy);
        // The check, the destruction and the extra frame below all run with the clock stopped,
        // leaving only Instantiate measured.
        state.PauseTiming();
        if (!checked) {
            // The copy is whole and its references point into it.
            auto* spinner = copy->transform().GetChild(3)->gameObject()->GetComponent<Spinner>();
            // Child 3 of the root is group g3, whose spinner refers to "root" in the document. In
            // a proper copy that reference is the copy's own root, not the template's, so
            // comparing it with the copy proves the remapping.
            if (CountObjects(*copy) != kObjects || copy->GetComponentsInChildren<Spinner>().size() != kObjects ||
                !spinner || spinner->target.Get() != copy || spinner->awakened != 1)
                state.SkipWithError("the copy is not a faithful copy");
            checked = true;
        }
        platform::Object::DestroyImmediate(copy);
        runtime.Step(1 / 60.0f);
        state.ResumeTiming();
    }
    state.counters["objects"] = kObjects;
    state.counters["components"] = 2 * kObjects;
    assets.reset();
}
BENCHMARK(BM_InstantiateTemplate)->Unit(benchmark::kMicrosecond);

void BM_BuildByHandFloor(benchmark::State& state) {
    platform::Runtime runtime;
    for (auto _ : state) {
        platform::GameObject* root = platform::GameObject::Create("Root");
        // The root stays inactive while the tree is assembled and is switched on once it is
        // complete, still inside the measured time, so that activation is part of the baseline
        // too.
        root->SetActive(false);
        int made = 1;
        // Sets the same values as the document's nodes: position 1, 2, 3, speed 2.5, and the
        // object's name as the caption text.
        auto fill = [](platform::GameObject* go, platform::GameObject* target) {
            go->transform().SetLocalPosition({1, 2, 3});
            auto* s = go->AddComponent<Spinner>();
            s->speed = 2.5f;
            s->target = target;
            go->AddComponent<Caption>()->text = go->name();
        };
        fill(root, root);
        for (int g = 0; g < 19; ++g, ++made) {
            auto* group = platform::GameObject::Create("Group", &root->transform());
            fill(group, root);
            for (int i = 0; i < 9; ++i, ++made) fill(platform::GameObject::Create("Item", &group->transform()), group);
        }
        for (; made < kObjects; ++made) fill(platform::GameObject::Create("Leaf", &root->transform()), root);
        root->SetActive(true);
        benchmark::DoNotOptimize(root);
        state.PauseTiming();
        if (CountObjects(*root) != kObjects) state.SkipWithError("the floor built the wrong tree");
        platform::Object::DestroyImmediate(root);
        runtime.Step(1 / 60.0f);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildByHandFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
