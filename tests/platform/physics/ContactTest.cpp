/*
 * Checks which collider pairs make contact, which handlers hear of it and in what order, and what
 * the overlap queries return. Objects built by the fixture carry a listener that appends a line to
 * a shared journal, so a test can compare the whole sequence of events with an expected list.
 * Physics advances either through runtime frames, where a moving component also advances the step
 * counter, or through a direct Simulate call, where the counter stays at 0 and the lines end in
 * "@0".
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/IContactHandler.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/runtime/Runtime.h"

using namespace platform;

namespace {

using Journal = std::vector<std::string>;

// Writes "<object> <event> <other> @<step>" for every contact call it hears.
struct Listener : Component, IContactHandler {
    // Both pointers are borrowed from the fixture and must be set before the first contact,
    // because Note dereferences them unchecked.
    Journal* journal = nullptr;
    const int* step = nullptr;
    void Note(const char* what, const std::string& other) {
        journal->push_back(gameObject()->name() + " " + what + " " + other + " @" + std::to_string(*step));
    }
    void OnTriggerEnter(Collider& other) override { Note("trigger-enter", other.name()); }
    void OnTriggerExit(Collider& other) override { Note("trigger-exit", other.name()); }
    void OnCollisionEnter(const Collision& c) override { Note("collision-enter", c.gameObject()->name()); }
    void OnCollisionExit(const Collision& c) override { Note("collision-exit", c.gameObject()->name()); }
};

// Moves its object along x in every fixed step and counts the steps.
struct Mover : Component {
    float speed = 0.5f;
    int* steps = nullptr;
    // The move is a fixed 0.5 per step, independent of the step's duration, so positions are
    // exact. The counter goes up with the move, so a contact found after it carries the number of
    // the step that caused it.
    void FixedUpdate() override {
        transform().SetPosition(transform().position() + Vector3(speed, 0, 0));
        ++*steps;
    }
};

// Stands between two listeners in the test of failing handlers, to show that an exception does not
// cut off those after it.
struct Thrower : Component, IContactHandler {
    void OnTriggerEnter(Collider&) override { throw std::runtime_error("handler failed"); }
};

class ContactTest : public ::testing::Test {
protected:
    // The position is set before the collider is added. With `body` the object gets a kinematic
    // Rigidbody; without it the collider is static.
    GameObject* Box(const std::string& name, Vector3 position, bool trigger = false, bool body = false) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(position);
        go->AddComponent<BoxCollider>()->isTrigger = trigger;
        if (body) go->AddComponent<Rigidbody>()->isKinematic = true;
        auto* l = go->AddComponent<Listener>();
        l->journal = &journal;
        l->step = &step;
        return go;
    }
    Runtime runtime;
    Journal journal;
    int step = 0;
};

TEST_F(ContactTest, MovingBoxThroughATriggerBeginsAndEndsAcrossFixedSteps) {
    Box("gate", {0, 0, 0}, true);
    GameObject* box = Box("box", {-3, 0, 0}, false, true);
    box->AddComponent<Mover>()->steps = &step;
    // Twelve steps carry the box from x = -3 to x = 3, well past the gate. The cap of 100 frames
    // ends the loop if fixed steps fail to run, and the assertion below then reports it.
    for (int i = 0; i < 100 && step < 12; ++i) runtime.Step(0.02f);
    ASSERT_GE(step, 12);
    // The box is at -3 + 0.5 k after step k. It interpenetrates the gate for -1 < x < 1: from step 5
    // on; at x = 1 (step 8) the faces only touch, which is no contact.
    EXPECT_EQ(journal, (Journal{"gate trigger-enter box @5", "box trigger-enter gate @5",
                                "gate trigger-exit box @8", "box trigger-exit gate @8"}));
    EXPECT_EQ(PhysicsWorld::Current()->contactCount(), 0u);
}

// The boxes sit 0.5 apart and are 1 wide, so they overlap in every case; only the trigger and body
// flags decide. A pair needs a body on at least one side to report, and a trigger on one side
// turns the collision events into trigger events for both.
TEST_F(ContactTest, WhichPairsReport) {
    struct Case {
        const char* name;
        bool aTrigger, aBody, bTrigger, bBody;
        Journal expected;
    };
    const Case cases[] = {
        {"static trigger and static box stay quiet", true, false, false, false, {}},
        {"two static boxes stay quiet", false, false, false, false, {}},
        {"trigger and body", true, false, false, true, {"a trigger-enter b @0", "b trigger-enter a @0"}},
        {"two bodies collide", false, true, false, true, {"a collision-enter b @0", "b collision-enter a @0"}},
        {"a body and a static box collide", false, true, false, false,
         {"a collision-enter b @0", "b collision-enter a @0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        GameObject* a = Box("a", {0, 0, 0}, c.aTrigger, c.aBody);
        GameObject* b = Box("b", {0.5f, 0, 0}, c.bTrigger, c.bBody);
        Physics::Simulate();
        EXPECT_EQ(journal, c.expected);
        // Destroying both objects also keeps them from touching the boxes of the next case.
        Object::DestroyImmediate(a);
        Object::DestroyImmediate(b);
        Physics::Simulate();
        EXPECT_EQ(journal, c.expected);  // destroyed colliders end their contacts silently
    }
}

TEST_F(ContactTest, DisabledAndInactiveCollidersMakeNoContact) {
    GameObject* a = Box("a", {0, 0, 0}, true, true);
    GameObject* b = Box("b", {0.2f, 0, 0}, false, true);
    GameObject* c = Box("c", {-0.2f, 0, 0}, false, true);
    // The two ways of switching off are tested side by side: b loses just its collider, c its
    // whole object. Both would otherwise overlap a, and each other.
    b->GetComponent<BoxCollider>()->SetEnabled(false);
    c->SetActive(false);
    Physics::Simulate();
    EXPECT_TRUE(journal.empty());

    // Enabled again: the contact begins; disabled while touching: it ends, both sides told.
    b->GetComponent<BoxCollider>()->SetEnabled(true);
    Physics::Simulate();
    // Deactivating differs from destroying: a is told of its own exit although it is already
    // inactive.
    a->SetActive(false);
    Physics::Simulate();
    EXPECT_EQ(journal, (Journal{"a trigger-enter b @0", "b trigger-enter a @0", "a trigger-exit b @0",
                                "b trigger-exit a @0"}));
}

TEST_F(ContactTest, CollidersOfOneBodyDoNotTouchEachOther) {
    GameObject* root = Box("root", {0, 0, 0}, false, true);
    GameObject* child = GameObject::Create("child", &root->transform());
    // The sphere lies at the centre of the root's box, but both colliders belong to the root's
    // body, so they form no pair.
    child->AddComponent<SphereCollider>();
    Physics::Simulate();
    EXPECT_TRUE(journal.empty());

    // A static box next to the child's sphere: the body's object hears about it as well.
    Box("wall", {1.5f, 0, 0});
    // The wall's near face is at x = 1.0 and the root's own box ends at 0.5, so only the moved
    // sphere can reach the wall. The wall is told the name of the collider's object, "child", not
    // that of the body.
    child->transform().SetLocalPosition({0.6f, 0, 0});
    Physics::Simulate();
    EXPECT_EQ(journal, (Journal{"root collision-enter wall @0", "wall collision-enter child @0"}));
}

TEST_F(ContactTest, AThrowingHandlerIsLoggedAndTheOthersStillHear) {
    ScopedLogCapture log;
    GameObject* a = Box("a", {0, 0, 0}, true);
    // Box has already added one listener, so the order on a is listener, thrower, listener. The
    // two equal journal lines below prove that the second listener was still called after the
    // exception.
    a->AddComponent<Thrower>();
    auto* again = a->AddComponent<Listener>();
    again->journal = &journal;
    again->step = &step;
    Box("b", {0.1f, 0, 0}, false, true);
    Physics::Simulate();
    EXPECT_EQ(log->Count(LogLevel::Exception), 1u);
    EXPECT_EQ(journal, (Journal{"a trigger-enter b @0", "a trigger-enter b @0", "b trigger-enter a @0"}));
}

TEST_F(ContactTest, OverlapQueriesListCollidersInRegistrationOrder) {
    // A row of tiles side by side, spacing 1, and a piece on the tile at x = 2.
    for (int i = 4; i >= 0; --i) Box("tile" + std::to_string(i), {float(i), 0, 0}, true);
    // The tiles were created from 4 down to 0, so registration order is the reverse of their order
    // along x and the two cannot be confused.
    std::vector<std::string> names;
    for (Collider* c : Physics::OverlapBox({2, 0, 0}, {0.5f, 0.5f, 0.5f})) names.push_back(c->name());
    EXPECT_EQ(names, (std::vector<std::string>{"tile2"}));  // the faces at 1.5 and 2.5 only touch

    names.clear();
    // Half a width of 1.2 covers x from 0.8 to 3.2, which cuts into tiles 1 to 3 but stops short
    // of tile 0, ending at 0.5, and tile 4, starting at 3.5.
    for (Collider* c : Physics::OverlapBox({2, 0, 0}, {1.2f, 0.5f, 0.5f})) names.push_back(c->name());
    EXPECT_EQ(names, (std::vector<std::string>{"tile3", "tile2", "tile1"}));
    EXPECT_TRUE(Physics::OverlapBox({2, 0, 0}, {1.2f, 0.5f, 0.5f}, Quaternion::identity(), Physics::AllLayers,
                                    QueryTriggerInteraction::Ignore)
                    .empty());

    names.clear();
    // The centre is above the seam between tiles 0 and 1, 0.1 over their top faces at y = 0.5, so
    // a radius of 0.2 reaches both.
    for (Collider* c : Physics::OverlapSphere({0.5f, 0.6f, 0}, 0.2f)) names.push_back(c->name());
    EXPECT_EQ(names, (std::vector<std::string>{"tile1", "tile0"}));
}

TEST_F(ContactTest, RotatedBoxesOverlapByTheirShapesNotTheirBounds) {
    GameObject* diamond = Box("diamond", {0, 0, 0});
    diamond->transform().SetRotation(Quaternion::Euler(0, 45, 0));  // |x| + |z| <= 0.707 in the x-z plane
    // The world boxes overlap in both cases, the shapes only in the first.
    EXPECT_EQ(Physics::OverlapBox({0.9f, 0, 0.3f}, {0.5f, 0.5f, 0.5f}).size(), 1u);
    // The query's nearest corner is (0.4, 0.4), and 0.4 + 0.4 = 0.8 lies outside the diamond's
    // limit of 0.707.
    EXPECT_TRUE(Physics::OverlapBox({0.9f, 0, 0.9f}, {0.5f, 0.5f, 0.5f}).empty());
    // The slanted face is (1.2 - 0.707) / 1.414, about 0.35, away from this centre: a radius of
    // 0.2 falls short and 0.4 reaches it.
    EXPECT_TRUE(Physics::OverlapSphere({0.6f, 0, 0.6f}, 0.2f).empty());
    EXPECT_EQ(Physics::OverlapSphere({0.6f, 0, 0.6f}, 0.4f).size(), 1u);
}

// Uses TEST without the fixture, so no Runtime is created for these calls.
TEST(PhysicsWithoutRuntimeTest, QueriesFindNothing) {
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, -5}, {0, 0, 1})));
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 10).empty());
    Physics::Simulate();  // nothing to do, no crash
}

}  // namespace
