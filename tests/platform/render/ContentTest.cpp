// 3D components read from scene documents and copied with Instantiate.
#include <gtest/gtest.h>

#include "platform/assets/Instantiate.h"
#include "platform/assets/ObjectTreeReader.h"
#include "platform/base/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderTypes.h"
#include "platform/runtime/Runtime.h"

using namespace platform;

namespace {

// Holds a registry with the render components and a live runtime for the objects the tests build.
class RenderContent : public ::testing::Test {
protected:
    RenderContent() {
        RegisterRenderTypes(registry);
        RegisterRenderTypes(registry);  // a second call changes nothing
    }
    // Builds objects from JSON in three steps. AddRoot creates the tree, ReadFields fills in the
    // components, and Activate comes last so that components wake up with their loaded values.
    // Activating earlier would let the particle system start before playOnAwake false was read.
    // The parsed document and the reader are gone on return, so the objects can't depend on them.
    GameObject* Read(const char* text) {
        auto doc = json::Dom::parse(text);
        ObjectTreeReader reader(registry, "test");
        GameObject* root = reader.AddRoot(doc, nullptr);
        reader.ReadFields();
        reader.Activate();
        return root;
    }
    reflect::TypeRegistry registry;
    Runtime runtime;
};

TEST_F(RenderContent, FieldsOfEveryComponentAreRead) {
    // Nearly all values here are chosen to be recognisable when read back. The mesh and material
    // are written inline as objects, not as names of built-in ones.
    GameObject* root = Read(R"({
        "name": "Rig",
        "components": [
            {"type": "Platform.Camera", "fields": {"fieldOfView": 40, "orthographic": true, "orthographicSize": 3,
                "rect": [0, 0, 0.5, 1], "backgroundColor": [1, 0, 0], "depth": 2, "cullingMask": 3}},
            {"type": "Platform.Light", "fields": {"color": [0.5, 0.5, 1, 1], "intensity": 0.25}}
        ],
        "children": [
            {"name": "Tri", "components": [
                {"type": "Platform.MeshFilter", "fields": {"mesh": {"name": "Tri",
                    "vertices": [[0, 0, 0], [0, 1, 0], [1, 0, 0]], "triangles": [0, 1, 2]}}},
                {"type": "Platform.MeshRenderer", "fields": {"material": {"name": "Glow", "color": [0, 1, 0, 0.5],
                    "lit": false, "colors": {"_EmissionColor": [1, 1, 0, 1]}, "textureOffset": [0.25, 0]}}}]},
            {"name": "Sparks", "components": [
                {"type": "Platform.ParticleSystem", "fields": {"playOnAwake": false, "duration": 2, "loop": false,
                    "startColor": [1, 0.5, 0, 1], "bursts": [{"time": 0, "count": 7}]}}]}
        ]})");
    auto* cam = root->GetComponent<Camera>();
    ASSERT_TRUE(cam);
    EXPECT_EQ(cam->fieldOfView(), 40);
    EXPECT_TRUE(cam->orthographic());
    EXPECT_EQ(cam->orthographicSize(), 3);
    EXPECT_EQ(cam->rect(), Rect(0, 0, 0.5f, 1));
    // The document gives three numbers; the missing alpha becomes 1.
    EXPECT_EQ(cam->backgroundColor(), Color(1, 0, 0, 1));
    EXPECT_EQ(cam->depth(), 2);
    EXPECT_EQ(cam->cullingMask(), 3);
    EXPECT_EQ(root->GetComponent<Light>()->intensity(), 0.25f);

    auto* tri = root->transform().Find("Tri")->gameObject()->GetComponent<MeshRenderer>();
    // The renderer has no mesh field of its own in the document: its mesh comes from the
    // MeshFilter on the same object.
    ASSERT_TRUE(tri && tri->mesh());
    // The list holds vertex indices, so one triangle counts as 3.
    EXPECT_EQ(tri->mesh()->triangles().size(), 3u);
    const Material& m = *tri->sharedMaterial();
    EXPECT_EQ(m.name(), "Glow");
    EXPECT_EQ(m.color(), Color(0, 1, 0, 0.5f));
    EXPECT_FALSE(m.lit());
    EXPECT_EQ(m.GetColor("_EmissionColor"), Color(1, 1, 0, 1));
    EXPECT_EQ(m.mainTextureOffset(), Vector2(0.25f, 0));

    auto* ps = root->transform().Find("Sparks")->gameObject()->GetComponent<ParticleSystem>();
    ASSERT_TRUE(ps);
    EXPECT_FALSE(ps->isPlaying());  // read before Awake: playOnAwake false held
    ASSERT_EQ(ps->bursts.size(), 1u);
    ps->Play();
    // The burst at time 0 fires within Play itself, so all 7 particles exist before the runtime
    // has advanced.
    EXPECT_EQ(ps->particleCount(), 7);
    EXPECT_EQ(ps->particles()[0].startColor, Color(1, 0.5f, 0, 1));

    // A copy carries the same values (the mesh and colours are written and read back).
    GameObject* copy = Instantiate(root, nullptr, registry);
    auto* copied = copy->transform().Find("Tri")->gameObject()->GetComponent<MeshRenderer>();
    // Compares vertex values, not mesh pointers, since the copy may hold a mesh of its own.
    EXPECT_EQ(copied->mesh()->vertices(), tri->mesh()->vertices());
    EXPECT_EQ(copied->sharedMaterial()->color(), m.color());
    EXPECT_EQ(copied->sharedMaterial()->mainTextureOffset(), m.mainTextureOffset());
    EXPECT_EQ(copy->GetComponent<Camera>()->rect(), cam->rect());
}

TEST_F(RenderContent, BadValuesAreWarnedAboutAndLeaveTheDefaults) {
    struct Case {
        const char* what;
        const char* fields;
        const char* warning;
    };
    // Each row pairs one bad component with part of the expected warning. In the second, a mesh
    // with one vertex has 0 as its sole valid index, so the 1 is out of range. In the third, two
    // numbers are too few for a colour.
    const Case cases[] = {
        {"unknown built-in", R"({"type": "Platform.MeshFilter", "fields": {"mesh": "Teapot"}})", "no built-in mesh 'Teapot'"},
        {"index outside", R"({"type": "Platform.MeshFilter", "fields": {"mesh": {"vertices": [[0,0,0]], "triangles": [0, 0, 1]}}})",
         "outside the 1 vertices"},
        {"short colour", R"({"type": "Platform.MeshRenderer", "fields": {"material": {"color": [1, 2]}}})", "needs 4 numbers"},
        {"material not object", R"({"type": "Platform.MeshRenderer", "fields": {"material": 3}})", "is an object"},
    };
    for (const Case& c : cases) {
        ScopedLogCapture log;
        // Wraps the row's component in a minimal object. Loading must finish and return that
        // object even though a value was rejected.
        GameObject* go = Read((std::string(R"({"name": "x", "components": [)") + c.fields + "]}").c_str());
        EXPECT_TRUE(log->Contains(LogLevel::Warning, c.warning)) << c.what;
        // A row adds either a filter or a renderer, so one of the two checks applies. A rejected
        // value leaves the pointer null; no half-read mesh or material is kept.
        if (auto* f = go->GetComponent<MeshFilter>()) {
            EXPECT_EQ(f->sharedMesh(), nullptr) << c.what;
        }
        if (auto* r = go->GetComponent<MeshRenderer>()) {
            EXPECT_EQ(r->sharedMaterial(), nullptr) << c.what;
        }
    }
}

}  // namespace
