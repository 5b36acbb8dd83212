/*
 * Checks a tree of transforms: sums under parents that only translate, poses under rotation and
 * scale, reparenting, sibling order and path lookup. The tests build small trees through Make in a
 * world that the fixture has already made current, write local or world values and read the other
 * side back. Where only translations are involved, results are compared with EXPECT_EQ and no
 * tolerance; where rotations enter, ExpectNear allows for rounding.
 */
#include <gtest/gtest.h>

#include "platform/base/Errors.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

using namespace platform;

namespace {

// Create is given no world, so the fixture makes its own one current before a test builds objects.
// The destructor body runs before members are destroyed, so the world is released while it still
// exists.
struct TransformFixture : ::testing::Test {
    World world;
    TransformFixture() { world.MakeCurrent(); }
    ~TransformFixture() override { world.ReleaseCurrent(); }
    Transform& Make(const char* name, Transform* parent = nullptr) {
        return GameObject::Create(name, parent)->transform();
    }
};

// The tolerance is absolute and applies to each axis, not to the distance. The default suits
// coordinates of about ten, where neighbouring floats lie about 1e-6 apart.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

using Transforms = TransformFixture;

}  // namespace

TEST_F(Transforms, TranslationOnlyParentsGiveExactSums) {
    // Offsets that a matrix product would perturb in the last bit, and 0.5-grid values.
    struct Case {
        Vector3 root, mid, leaf;
    } cases[] = {
        {{0.1f, 0.2f, 0.3f}, {0.7f, -1.1f, 2.9f}, {0.5f, 0.0f, -3.5f}},
        {{-4.5f, 0, 6.5f}, {0.5f, 0.25f, 1.5f}, {3.0f, 0, -0.5f}},
        {{1e6f, -1e-3f, 12.34f}, {0.333f, 0.1f, -7.77f}, {0.5f, 0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        Transform& root = Make("root");
        Transform& mid = Make("mid", &root);
        Transform& leaf = Make("leaf", &mid);
        root.SetLocalPosition(c.root);
        mid.SetLocalPosition(c.mid);
        leaf.SetLocalPosition(c.leaf);
        // Float addition depends on grouping, so the expected value adds from the root down. In
        // the third case 1e6 + 0.333 is rounded to 1000000.3125 before the leaf's 0.5 is added.
        EXPECT_EQ(leaf.position(), (c.root + c.mid) + c.leaf);
        EXPECT_EQ(leaf.TransformPoint({0.5f, 0, 0}), ((c.root + c.mid) + c.leaf) + Vector3(0.5f, 0, 0));

        Vector3 target{2.5f, 0.0f, -1.5f};
        leaf.SetPosition(target);
        // A world position is stored relative to the parent. In the second case mid stands at (-4,
        // 0.25, 8), so the leaf's local position becomes (6.5, -0.25, -9.5).
        EXPECT_EQ(leaf.localPosition(), target - (c.root + c.mid));
        EXPECT_EQ(mid.InverseTransformPoint(target), target - (c.root + c.mid));
        Object::DestroyImmediate(root.gameObject());
    }
}

TEST_F(Transforms, RotationAndScaleThroughParents) {
    Transform& root = Make("root");
    root.SetLocalPosition({1, 2, 3});
    root.SetLocalRotation(Quaternion::Euler(0, 90, 0));
    root.SetLocalScale({2, 2, 2});
    Transform& child = Make("child", &root);
    child.SetLocalPosition({0, 0, 1});
    // Forward (z) of the parent turned 90 degrees about y points along +x; scale doubles the offset.
    ExpectNear(child.position(), {3, 2, 3});
    ExpectNear(child.forward(), {1, 0, 0});
    ExpectNear(child.lossyScale(), {2, 2, 2});
    // The inverse runs backwards: (3, 2, 3) less the position is (2, 0, 0), turned back (0, 0, 2),
    // and halved (0, 0, 1).
    ExpectNear(root.InverseTransformPoint(child.position()), {0, 0, 1});
    ExpectNear(child.localToWorldMatrix().MultiplyPoint3x4({0, 0, 0}), child.position());
    ExpectNear(child.worldToLocalMatrix().MultiplyPoint3x4(child.position()), {0, 0, 0});

    child.SetPosition({1, 2, 5});  // 2 world units behind the parent along its local -x... world +z
    // The world offset is (0, 0, 2); the parent's scale of 2 halves its length to 1.
    ExpectNear(child.localPosition(), {-1, 0, 0});

    child.LookAt(Vector3{1, 2, 10});
    ExpectNear(child.forward(), {0, 0, 1});
}

TEST_F(Transforms, SetParentKeepsTheWorldPoseOrTheLocalOne) {
    Transform& a = Make("a");
    a.SetLocalPosition({10, 0, 0});
    a.SetLocalRotation(Quaternion::Euler(0, 0, 90));
    Transform& b = Make("b");
    b.SetLocalPosition({0.5f, 1.5f, -2.0f});

    b.SetParent(&a, true);
    ExpectNear(b.position(), {0.5f, 1.5f, -2.0f});
    // The parent is turned 90 degrees about z, so an unchanged world rotation means the child's
    // local rotation now cancels that turn.
    ExpectNear(b.rotation() * Vector3::right(), Vector3::right());
    EXPECT_EQ(b.parent(), &a);

    // Back to the root: the world pose is kept.
    b.SetParent(nullptr);
    // The second argument is left out above, so this also pins its default.
    ExpectNear(b.position(), {0.5f, 1.5f, -2.0f});

    // Exact under a translation-only parent.
    Transform& grid = Make("grid");
    grid.SetLocalPosition({-2.5f, 0, 3.5f});
    Transform& tile = Make("tile");
    tile.SetLocalPosition({0.5f, 1.5f, -2.0f});
    tile.SetParent(&grid, true);
    EXPECT_EQ(tile.position(), Vector3(0.5f, 1.5f, -2.0f));
    EXPECT_EQ(tile.localPosition(), Vector3(0.5f, 1.5f, -2.0f) - Vector3(-2.5f, 0, 3.5f));

    // Keeping the local values instead.
    Transform& c = Make("c");
    c.SetLocalPosition({1, 1, 1});
    c.SetParent(&grid, false);
    EXPECT_EQ(c.localPosition(), Vector3(1, 1, 1));
    EXPECT_EQ(c.position(), Vector3(-1.5f, 1, 4.5f));
}

TEST_F(Transforms, HierarchyOrderFindAndRefusedCycles) {
    Transform& root = Make("root");
    Transform& x = Make("x", &root);
    Transform& y = Make("y", &root);
    Transform& z = Make("z", &root);
    Transform& deep = Make("deep", &y);
    EXPECT_EQ(root.childCount(), 3);
    EXPECT_EQ(y.GetSiblingIndex(), 1);
    z.SetAsFirstSibling();
    EXPECT_EQ(root.GetChild(0), &z);
    EXPECT_EQ(root.GetChild(1), &x);
    // An index past the end is clamped: the order goes from z, x, y to z, y, x.
    x.SetSiblingIndex(99);
    EXPECT_EQ(root.GetChild(2), &x);
    EXPECT_EQ(root.GetChild(3), nullptr);
    EXPECT_EQ(root.Find("y/deep"), &deep);
    EXPECT_EQ(root.Find("y"), &y);
    // Each path step looks at direct children only, so a grandchild needs its full path.
    EXPECT_EQ(root.Find("deep"), nullptr);
    EXPECT_EQ(root.Find("y/nothing"), nullptr);
    EXPECT_EQ(deep.root(), &root);

    EXPECT_THROW(root.SetParent(&deep), InvalidOperationException);
    EXPECT_THROW(root.SetParent(&root), InvalidOperationException);
    // A refused parent must leave both ends of the tree as they were.
    EXPECT_EQ(root.parent(), nullptr);
    EXPECT_EQ(y.childCount(), 1);

    // Roots have a sibling order in their scene too.
    Transform& other = Make("other");
    EXPECT_EQ(other.GetSiblingIndex(), root.GetSiblingIndex() + 1);
    other.SetAsFirstSibling();
    EXPECT_EQ(other.GetSiblingIndex(), 0);
}
