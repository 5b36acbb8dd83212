#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/runtime/Runtime.h"

using namespace platform;

namespace {

class SweepTest : public ::testing::Test {
protected:
    BoxCollider* Tile(float x, float z = 0) {
        GameObject* go = GameObject::Create("tile " + std::to_string(x).substr(0, 3) + "," + std::to_string(z).substr(0, 3));
        go->transform().SetPosition({x, 0, z});
        auto* box = go->AddComponent<BoxCollider>();
        box->size = {0.5f, 0.5f, 0.5f};
        box->isTrigger = true;
        return box;
    }
    static std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        for (const auto& h : hits) out.push_back(h.collider->name());
        return out;
    }
    Runtime runtime;
};

TEST_F(SweepTest, APieceSlidingAlongARowEntersTheTilesInPathOrder) {
    // A 5-tile row with spacing 0.5 (created out of order) and a neighbouring row that only touches.
    for (float x : {1.5f, 0.5f, 2.0f, 0.0f, 1.0f}) Tile(x);
    for (float x : {0.0f, 0.5f, 1.0f}) Tile(x, 0.5f);
    const Vector3 half{0.25f, 0.25f, 0.25f};

    // From 0 to 1.0: it starts on tile 0, enters 0.5 at once and 1.0 halfway; it ends touching 1.5.
    auto hits = Physics::BoxCastAll({0, 0, 0}, half, {1, 0, 0}, Quaternion::identity(), 1.0f);
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"tile 0.0,0.0", "tile 0.5,0.0", "tile 1.0,0.0"}));
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].distance, 0.0f);
    EXPECT_EQ(hits[1].distance, 0.0f);
    EXPECT_EQ(hits[2].distance, 0.5f);
    EXPECT_EQ(hits[2].normal, Vector3(-1, 0, 0));

    // The whole row, and backwards from its end.
    EXPECT_EQ(Physics::BoxCastAll({0, 0, 0}, half, {1, 0, 0}, Quaternion::identity(), 2.0f).size(), 5u);
    EXPECT_EQ(Names(Physics::BoxCastAll({2, 0, 0}, half, {-1, 0, 0}, Quaternion::identity(), 0.6f)),
              (std::vector<std::string>{"tile 2.0,0.0", "tile 1.5,0.0", "tile 1.0,0.0"}));
    EXPECT_TRUE(Physics::BoxCastAll({0, 0, 0}, half, {1, 0, 0}, Quaternion::identity(), 1.0f, Physics::AllLayers,
                                    QueryTriggerInteraction::Ignore)
                    .empty());
    EXPECT_TRUE(Physics::BoxCastAll({0, 0, 0}, half, {0, 0, 0}).empty());
}

TEST_F(SweepTest, SpheresAndTurnedBoxes) {
    GameObject* ball = GameObject::Create("ball");
    ball->transform().SetPosition({0, 0, 5});
    ball->AddComponent<SphereCollider>()->radius = 1;
    GameObject* diamond = GameObject::Create("diamond");
    diamond->transform().SetPosition({0, 0, -5});
    diamond->transform().SetRotation(Quaternion::Euler(0, 45, 0));
    diamond->AddComponent<BoxCollider>();

    // Sphere against sphere (exact) and a box against a sphere (sampled).
    auto hits = Physics::SphereCastAll({0, 0, 0}, 0.5f, {0, 0, 1}, 10);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].distance, 3.5f, 1e-5f);
    EXPECT_NEAR(hits[0].point.z, 4.0f, 1e-5f);
    hits = Physics::BoxCastAll({0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, 1}, Quaternion::identity(), 10);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].distance, 3.5f, 1e-3f);
    EXPECT_TRUE(Physics::SphereCastAll({0, 0, 0}, 0.5f, {0, 0, 1}, 3.5f).empty());

    // An unturned box meets the diamond's corner at z = -5 + 0.7071.
    hits = Physics::BoxCastAll({0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, -1}, Quaternion::identity(), 10);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].distance, 5 - std::sqrt(0.5f) - 0.5f, 1e-3f);
    // Beside it: a box passing at x = 1.3 stays clear of the corner at x = 0.7071; a sphere of radius
    // 0.6 passing at x = 1.2 comes within 0.49 of the corner and enters, at x = 1.4 it stays 0.69 away.
    EXPECT_TRUE(Physics::BoxCastAll({1.3f, 0, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, -1}).empty());
    EXPECT_EQ(Physics::SphereCastAll({1.2f, 0, 0}, 0.6f, {0, 0, -1}).size(), 1u);
    EXPECT_TRUE(Physics::SphereCastAll({1.4f, 0, 0}, 0.6f, {0, 0, -1}).empty());
}

}  // namespace
