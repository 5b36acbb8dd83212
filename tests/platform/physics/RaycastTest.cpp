/*
 * Casts rays at boxes and spheres and compares the distance, point, normal and order of the hits
 * with values worked out by hand. The fixture keeps a runtime alive for the objects and offers
 * builders that return the collider, so a test can go on to turn, scale, disable or relayer it.
 * Most rays start at the origin and run along +z, which makes a hit's distance equal to its z. One
 * setting, whether queries hit triggers, is global and is put back after each test.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/runtime/Runtime.h"

using namespace platform;

namespace {

constexpr float kTol = 1e-5f;

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, kTol);
    EXPECT_NEAR(actual.y, expected.y, kTol);
    EXPECT_NEAR(actual.z, expected.z, kTol);
}

class RaycastTest : public ::testing::Test {
protected:
    // The setting is static and would leak into later tests; restoring it here works even when an
    // assertion ended the test early.
    void TearDown() override { Physics::SetQueriesHitTriggers(true); }

    BoxCollider* Box(const std::string& name, Vector3 position, Vector3 size = Vector3::one()) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(position);
        auto* box = go->AddComponent<BoxCollider>();
        box->size = size;
        return box;
    }
    SphereCollider* Sphere(const std::string& name, Vector3 position, float radius) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(position);
        auto* sphere = go->AddComponent<SphereCollider>();
        sphere->radius = radius;
        return sphere;
    }
    // Keeps the order of the hits, so comparing the names also checks the sorting.
    static std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        for (const auto& h : hits) out.push_back(h.collider->name());
        return out;
    }
    Runtime runtime;
    const Ray forward{{0, 0, 0}, {0, 0, 1}};
};

TEST_F(RaycastTest, HitsTheNearestOfTwoBoxesAndMissesPastMaxDistance) {
    Box("far", {0, 0, 10});  // registered first
    Box("near", {0, 0, 5});
    RaycastHit hit;
    // The near box is centred at z = 5 with half a depth of 0.5, so its front face is at 4.5. It
    // must win although the other was registered first.
    ASSERT_TRUE(Physics::Raycast(forward, hit));
    EXPECT_EQ(hit.collider->name(), "near");
    EXPECT_FLOAT_EQ(hit.distance, 4.5f);
    ExpectNear(hit.point, {0, 0, 4.5f});
    ExpectNear(hit.normal, {0, 0, -1});
    EXPECT_EQ(hit.transform(), &hit.collider->transform());

    EXPECT_EQ(Names(Physics::RaycastAll(forward)), (std::vector<std::string>{"near", "far"}));
    EXPECT_FALSE(Physics::Raycast(forward, hit, 4.4f));
    EXPECT_TRUE(Physics::Raycast(forward, hit, 4.5f));  // a hit exactly at maxDistance counts
    // The far box's front face is at 9.5, so a limit of 9 leaves it out.
    EXPECT_EQ(Names(Physics::RaycastAll(forward, 9.0f)), (std::vector<std::string>{"near"}));
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, -1})));  // behind the origin

    // Two boxes lie on the ray but the buffer has room for one: the call returns the number
    // stored, and the one kept is the nearest.
    std::array<RaycastHit, 1> buffer;
    EXPECT_EQ(Physics::RaycastNonAlloc(forward, buffer), 1);
    EXPECT_EQ(buffer[0].collider->name(), "near");
}

TEST_F(RaycastTest, SphereHits) {
    struct Case {
        const char* name;
        Ray ray;
        float radius, scale;
        float distance;
        Vector3 normal;
    };
    // Head on, the distance is 5 - 1 = 4. Off centre by 0.6, the surface is sqrt(1 - 0.36) = 0.8
    // in front of the centre, giving 4.2. A scale of 2 doubles the radius, giving 3.
    const Case cases[] = {
        {"head on", Ray({0, 0, 0}, {0, 0, 1}), 1, 1, 4, {0, 0, -1}},
        {"off centre", Ray({0.6f, 0, 0}, {0, 0, 1}), 1, 1, 4.2f, {0.6f, 0, -0.8f}},
        {"scaled object", Ray({0, 0, 0}, {0, 0, 1}), 1, 2, 3, {0, 0, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SphereCollider* sphere = Sphere("ball", {0, 0, 5}, c.radius);
        sphere->transform().SetLocalScale(Vector3::one() * c.scale);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.ray, hit));
        EXPECT_EQ(hit.collider, sphere);
        EXPECT_NEAR(hit.distance, c.distance, kTol);
        ExpectNear(hit.normal, c.normal);
        ExpectNear(hit.point, c.ray.GetPoint(c.distance));
        // Without this the ball would stay in the way of the next case's ray.
        Object::DestroyImmediate(sphere->gameObject());
    }
    Sphere("ball", {0, 0, 5}, 1);
    EXPECT_FALSE(Physics::Raycast(Ray({1.01f, 0, 0}, {0, 0, 1})));  // passes beside it
}

TEST_F(RaycastTest, RotatedAndScaledBoxes) {
    // A unit box turned 45 degrees about y is a diamond |x| + |z| <= 0.7071 in the x-z plane: a ray
    // at z = 0.6 passes beside the unturned box but hits the turned one on its slanted face.
    const Ray ray({-5, 0, 0.6f}, {1, 0, 0});
    BoxCollider* box = Box("box", {0, 0, 0});
    EXPECT_FALSE(Physics::Raycast(ray));
    box->transform().SetRotation(Quaternion::Euler(0, 45, 0));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    const float h = std::sqrt(0.5f);
    // On the slanted face |x| = h - 0.6, about 0.107, so the ray from x = -5 travels about 4.893.
    EXPECT_NEAR(hit.distance, 5 - (h - 0.6f), 1e-4f);
    ExpectNear(hit.normal, {-h, 0, h});

    box->transform().SetRotation(Quaternion::identity());
    // The scale stretches the box to x from -2 to 2, so the ray from -5 hits after 3.
    box->transform().SetLocalScale({4, 1, 1});
    ASSERT_TRUE(Physics::Raycast(Ray({-5, 0, 0}, {1, 0, 0}), hit));
    EXPECT_FLOAT_EQ(hit.distance, 3);
    ExpectNear(hit.normal, {-1, 0, 0});
    // The box now covers z from 0.5 to 1.5: a ray at z = 0 passes it and one at z = 1 hits.
    box->center = {0, 0, 1};  // the centre is scaled and moved with the object
    EXPECT_FALSE(Physics::Raycast(Ray({-5, 0, 0}, {1, 0, 0})));
    EXPECT_TRUE(Physics::Raycast(Ray({-5, 0, 1}, {1, 0, 0})));
}

TEST_F(RaycastTest, WhatARaySees) {
    // The boxes stand in one line along the ray: inactive at 1, disabled at 1.5, trigger at 3,
    // solid at 6, layered at 9. The name of the first hit therefore tells which of them a set of
    // filters let through.
    BoxCollider* trigger = Box("trigger", {0, 0, 3});
    trigger->isTrigger = true;
    Box("solid", {0, 0, 6});
    BoxCollider* disabled = Box("disabled", {0, 0, 1.5f});
    disabled->SetEnabled(false);
    Box("inactive", {0, 0, 1})->gameObject()->SetActive(false);
    BoxCollider* layered = Box("layered", {0, 0, 9});
    layered->gameObject()->SetLayer(8);

    // Returns "-" for a miss, so hits and misses can be compared in the same way.
    auto first = [&](float maxDistance, int mask, QueryTriggerInteraction q) {
        RaycastHit hit;
        return Physics::Raycast(forward, hit, maxDistance, mask, q) ? hit.collider->name() : std::string("-");
    };
    using Q = QueryTriggerInteraction;
    EXPECT_EQ(first(Physics::Infinity, Physics::AllLayers, Q::UseGlobal), "trigger");
    EXPECT_EQ(first(Physics::Infinity, Physics::AllLayers, Q::Ignore), "solid");
    // Turning the global setting off changes the result for UseGlobal only; Collide still finds
    // the trigger.
    Physics::SetQueriesHitTriggers(false);
    EXPECT_EQ(first(Physics::Infinity, Physics::AllLayers, Q::UseGlobal), "solid");
    EXPECT_EQ(first(Physics::Infinity, Physics::AllLayers, Q::Collide), "trigger");
    // The mask holds one bit per layer number, so 1 << 8 selects layer 8 alone and its complement
    // every layer but that one.
    EXPECT_EQ(first(Physics::Infinity, 1 << 8, Q::Collide), "layered");
    EXPECT_EQ(first(Physics::Infinity, ~(1 << 8), Q::Ignore), "solid");
    // A negative or NaN maximum distance finds nothing.
    EXPECT_EQ(first(-1, Physics::AllLayers, Q::Collide), "-");
    EXPECT_EQ(first(std::nanf(""), Physics::AllLayers, Q::Collide), "-");

    // A ray that starts inside a collider does not hit it.
    EXPECT_EQ(Names(Physics::RaycastAll(Ray({0, 0, 6}, {0, 0, 1}))), (std::vector<std::string>{"layered"}));
    // Degenerate rays hit nothing.
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 0})));
    EXPECT_FALSE(Physics::Raycast(Ray({std::nanf(""), 0, 0}, {0, 0, 1})));

    // The collider's own cast ignores whether it is enabled; its closest point clamps to the shape.
    RaycastHit own;
    EXPECT_TRUE(disabled->Raycast(forward, own, 10));
    // The front face of the disabled box is at 1.5 - 0.5 = 1.
    EXPECT_FLOAT_EQ(own.distance, 1.0f);
    ExpectNear(disabled->ClosestPoint({3, 0, 1.5f}), {0.5f, 0, 1.5f});
    ExpectNear(disabled->bounds().max(), {0.5f, 0.5f, 2});
}

// The collider is on a child and the Rigidbody on its parent: the hit names the parent's body,
// while its transform stays that of the child.
TEST_F(RaycastTest, HitsReportTheBodyOfTheirCollider) {
    GameObject* body = GameObject::Create("body");
    body->AddComponent<Rigidbody>();
    GameObject* part = GameObject::Create("part", &body->transform());
    part->transform().SetLocalPosition({0, 0, 5});
    part->AddComponent<SphereCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(forward, hit));
    EXPECT_EQ(hit.rigidbody(), body->GetComponent<Rigidbody>());
    EXPECT_EQ(hit.transform(), &part->transform());
}

}  // namespace
