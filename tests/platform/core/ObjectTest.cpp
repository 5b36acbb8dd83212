/*
 * Exercises the object model inside a current World: component lookup through the hierarchy,
 * destruction, references and waking. Each test builds small trees with GameObject::Create, which
 * attaches them to the world that the fixture makes current. Destruction has two stages, since
 * Destroy only marks and queues an object and ProcessDestroyQueue carries it out, while
 * DestroyImmediate does both at once. The tests check what references and lookups report at each
 * stage.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"

using namespace platform;

namespace {

// Not derived from Component, so a lookup by this type has to recognise the interface on the
// component's actual class.
struct IPriority {
    virtual ~IPriority() = default;
    virtual int Priority() const = 0;
};

struct Ranked : Component, IPriority {
    explicit Ranked(int p) : p_(p) {}
    int Priority() const override { return p_; }
    int p_;
};

struct Plain : Component {};

struct WorldFixture : ::testing::Test {
    World world;
    // The world must be current before the test body creates its first object. The destructor body
    // releases it while the member is still alive.
    WorldFixture() { world.MakeCurrent(); }
    ~WorldFixture() override { world.ReleaseCurrent(); }
};

using Objects = WorldFixture;

std::vector<int> Priorities(const std::vector<IPriority*>& list) {
    std::vector<int> out;
    for (auto* p : list) out.push_back(p->Priority());
    return out;
}

}  // namespace

TEST_F(Objects, LookupByInterfaceInHierarchyOrderSkippingInactiveSubtrees) {
    // The tree is root(1) with children a(2) and b(4), which have the children a1(3) and b1(5).
    // The numbers follow depth-first order, parent before children, so a sorted result proves the
    // visiting order.
    GameObject* root = GameObject::Create("root");
    root->AddComponent<Ranked>(1);
    GameObject* a = GameObject::Create("a", &root->transform());
    a->AddComponent<Plain>();
    a->AddComponent<Ranked>(2);
    GameObject* a1 = GameObject::Create("a1", &a->transform());
    a1->AddComponent<Ranked>(3);
    GameObject* b = GameObject::Create("b", &root->transform());
    b->AddComponent<Ranked>(4);
    GameObject* b1 = GameObject::Create("b1", &b->transform());
    b1->AddComponent<Ranked>(5);
    // Only b itself is switched off, yet b1 drops out as well, because activity is inherited from
    // the parents.
    b->SetActive(false);

    EXPECT_EQ(Priorities(root->GetComponentsInChildren<IPriority>()), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Priorities(root->GetComponentsInChildren<IPriority>(true)), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(b->GetComponentInChildren<IPriority>(), nullptr);
    EXPECT_EQ(b->GetComponentInChildren<IPriority>(true)->Priority(), 4);
    EXPECT_EQ(a1->GetComponentInParent<Plain>(), a->GetComponent<Plain>());
    // Inactive objects are passed over on the way up; the active root answers.
    EXPECT_EQ(b1->GetComponentInParent<IPriority>()->Priority(), 1);
    // With inactive objects included, the search starts at b1 itself and ends there with 5,
    // without going on to b.
    EXPECT_EQ(b1->GetComponentInParent<IPriority>(true)->Priority(), 5);
    EXPECT_EQ(a->GetComponents<Component>().size(), 3u);  // transform, plain, ranked
    EXPECT_EQ(a->GetComponent<Transform>(), &a->transform());
    EXPECT_EQ(a1->transform().parent()->GetComponent<IPriority>()->Priority(), 2);
}

TEST_F(Objects, RefsReadEmptyAfterDestructionEvenWhenTheAllocationIsKept) {
    GameObject* go = GameObject::Create("holder");
    auto* comp = go->AddComponent<Ranked>(7);
    Ref<GameObject> goRef = go;
    Ref<Ranked> compRef = comp;
    Ref<IPriority> ifaceRef = comp;
    // This shared pointer keeps the component's memory alive past its destruction, separating
    // "destroyed" from "freed". References must go by the former.
    std::shared_ptr<Ranked> kept = compRef.Lock();

    Object::Destroy(go);
    // Until the queue is processed the object is still alive and its references still hold; only
    // destroyPending() shows what is coming.
    EXPECT_TRUE(goRef);
    EXPECT_TRUE(go->destroyPending());
    EXPECT_FALSE(go->destroyed());
    EXPECT_TRUE(Object::IsAlive(go));

    world.ProcessDestroyQueue();
    EXPECT_FALSE(goRef);
    EXPECT_FALSE(compRef);
    EXPECT_FALSE(ifaceRef);
    EXPECT_TRUE(compRef == nullptr);
    EXPECT_TRUE(goRef == Ref<GameObject>());
    // The module that kept the component still has a valid, destroyed object.
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->destroyed());
    EXPECT_EQ(kept->gameObject(), nullptr);
    EXPECT_EQ(kept->Priority(), 7);
    EXPECT_THROW(kept->transform(), NullReferenceException);
}

TEST_F(Objects, DestroyingAComponentOrTheTransform) {
    ScopedLogCapture log;
    GameObject* go = GameObject::Create("x");
    auto* plain = go->AddComponent<Plain>();
    // The request is refused with one logged error, not an exception, and the object keeps its
    // transform.
    Object::Destroy(&go->transform());
    EXPECT_EQ(log->Count(LogLevel::Error), 1u);
    Object::Destroy(plain);
    world.ProcessDestroyQueue();
    EXPECT_EQ(go->GetComponent<Plain>(), nullptr);
    // What remains is the transform.
    EXPECT_EQ(go->components().size(), 1u);
    EXPECT_FALSE(go->destroyed());
    EXPECT_THROW(go->AddComponent(nullptr), ArgumentException);
    EXPECT_THROW(go->AddComponent(std::make_shared<Transform>()), ArgumentException);
}

TEST_F(Objects, DestroyingAParentTakesItsChildrenAndCreationNeedsAWorld) {
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child", &root->transform());
    Ref<GameObject> childRef = child;
    Scene& scene = world.scenes().GetActiveScene();
    EXPECT_EQ(child->scene(), &scene);
    // Only root counts, since child hangs below it.
    EXPECT_EQ(scene.rootCount(), 1);
    Object::DestroyImmediate(root);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(scene.rootCount(), 0);

    world.ReleaseCurrent();
    EXPECT_THROW(GameObject::Create("orphan"), InvalidOperationException);
    // The fixture's destructor releases the world again, so it has to be current when the test
    // ends.
    world.MakeCurrent();
}

namespace {
struct Woken : Component {
    std::vector<std::string>* log = nullptr;
    int value = 0;
    // Writes through log, so that pointer must be set before the component can wake. This is why
    // the objects below are created inactive.
    void Awake() override { log->push_back(name() + " awake with " + std::to_string(value)); }
};
}  // namespace

TEST_F(Objects, ATreeBuiltInactiveWakesWhenActivatedAndCanBeFoundAfterwards) {
    std::vector<std::string> log;
    GameObject* root = GameObject::Create("copy", nullptr, nullptr, false);
    GameObject* child = GameObject::Create("part", &root->transform());
    for (GameObject* go : {root, child}) {
        auto* w = go->AddComponent<Woken>();
        w->log = &log;
        w->value = 5;  // fields are filled in before anything wakes
    }
    EXPECT_TRUE(log.empty());
    // The child's own flag is on; it is inactive only through its parent. Activating root is
    // therefore enough to wake both, parent first.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(world.FindObjectOfType<Woken>(), nullptr);
    root->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"copy awake with 5", "part awake with 5"}));

    GameObject* persistent = GameObject::Create("kept", nullptr, nullptr, false);
    // Its value stays 0, but log still has to be set before the activation below.
    persistent->AddComponent<Woken>()->log = &log;
    persistent->SetActive(true);
    world.scenes().DontDestroyOnLoad(persistent);
    auto all = world.FindObjectsOfType<Woken>();
    // Fatal, as the lines below index the list. The persistent object is found too, after those of
    // the ordinary scene.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->name(), "copy");
    EXPECT_EQ(all[2]->name(), "kept");
    child->SetActive(false);
    EXPECT_EQ(world.FindObjectsOfType<Woken>().size(), 2u);
}
