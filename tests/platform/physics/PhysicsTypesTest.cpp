/*
 * Builds a small object tree from JSON and checks that its physics components get their fields and
 * then work in the physics world. The types are registered first, since the reader looks them up
 * in the registry it is given; it then adds the tree, reads the fields and activates the objects,
 * in that order. The last checks query and simulate the result.
 */
#include <gtest/gtest.h>

#include "platform/assets/ObjectTreeReader.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/json/JsonText.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/runtime/Runtime.h"

using namespace platform;

namespace {

TEST(PhysicsTypesTest, CollidersAndBodiesComeFromTemplates) {
    reflect::TypeRegistry registry;
    RegisterPhysicsTypes(registry);
    RegisterPhysicsTypes(registry);  // twice changes nothing
    Runtime runtime;
    // Capturing starts after the registrations, so the warning count below covers the loading of
    // the tree and what follows it.
    ScopedLogCapture log;
    auto document = json::JsonText::Parse(R"({
      "name": "Level",
      "children": [
        { "name": "Tile", "transform": { "position": [0.5, 0, 0] },
          "components": [ { "type": "Platform.BoxCollider",
                            "fields": { "isTrigger": true, "center": [0, -0.1, 0], "size": [0.5, 0.2, 0.5] } } ] },
        { "name": "Piece",
          "components": [ { "type": "Platform.Rigidbody", "fields": { "isKinematic": true } },
                          { "type": "Platform.SphereCollider", "fields": { "radius": 0.3, "center": [0, 0] } } ] }
      ]
    })");
    ASSERT_TRUE(document);
    ObjectTreeReader reader(registry, "test level");
    GameObject* level = reader.AddRoot(*document, nullptr);
    reader.ReadFields();
    reader.Activate();

    auto* tile = level->transform().Find("Tile")->gameObject()->GetComponent<BoxCollider>();
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(tile->isTrigger);
    EXPECT_EQ(tile->center, Vector3(0, -0.1f, 0));
    EXPECT_EQ(tile->size, Vector3(0.5f, 0.2f, 0.5f));
    GameObject* piece = level->transform().Find("Piece")->gameObject();
    EXPECT_TRUE(piece->GetComponent<Rigidbody>()->isKinematic);
    auto* sphere = piece->GetComponent<SphereCollider>();
    EXPECT_FLOAT_EQ(sphere->radius, 0.3f);
    EXPECT_EQ(sphere->center, Vector3::zero());  // a two-number vector is refused, the default stays
    // The one warning belongs to the sphere's two-number center; the other fields must load
    // without any.
    EXPECT_EQ(log->Count(LogLevel::Warning), 1u);

    // The built colliders take part in the world: the piece's sphere reaches into the tile.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 0.3f).size(), 2u);
    // The tile spans x from 0.25 to 0.75 and its top is at y = 0, so its nearest point is 0.25
    // from the origin, within the radius of 0.3. The piece's Rigidbody lets this pair count as a
    // contact.
    Physics::Simulate();
    EXPECT_EQ(PhysicsWorld::Current()->contactCount(), 1u);
}

}  // namespace
