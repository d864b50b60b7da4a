// Transforms: world values through the chain of parents, kept between changes and dropped by
// every change above, re-parenting that keeps the world placement, and lookups by child name or path.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "test_world.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using wf_test::TestWorld;

// The tolerance of 1e-4 absorbs float rounding: the sine and cosine of 90 degrees do not come out
// as exact ones and zeros. It is absolute and applies per component, so it suits the small
// coordinates used here.
void expect_near(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class TransformTest : public testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so every test starts with its own world and
    // object names cannot meet across tests.
    TestWorld world{{}, wf_test::DataFolder::None};
};

TEST_F(TransformTest, WorldPositionFollowsTheParentsPlacementRotationAndScale) {
    GameObject& parent = world->create_object("Parent");
    parent.transform().set_position({10, 0, 0});
    parent.transform().set_euler_angles({0, 90, 0});  // turns +z into +x
    parent.transform().set_local_scale({2, 2, 2});
    GameObject& child = world->create_object("Child", &parent.transform());
    // The parent's scale applies first, then its rotation, then its position: (0, 0, 1) becomes
    // (0, 0, 2), the turn takes it to (2, 0, 0), and adding (10, 0, 0) gives (12, 0, 0).
    child.transform().set_local_position({0, 0, 1});
    expect_near(child.transform().position(), {12, 0, 0});
    expect_near(child.transform().forward(), {1, 0, 0});
    expect_near(child.transform().lossy_scale(), {2, 2, 2});

    // The same steps backwards: (10, 4, 0) less the parent's position is (0, 4, 0), a turn about y
    // leaves that alone, and dividing by the scale of 2 gives a local (0, 2, 0).
    child.transform().set_position({10, 4, 0});
    expect_near(child.transform().local_position(), {0, 2, 0});
}

// The world values of `t` worked out from the locals up the chain, each time, as a transform
// without kept values would.
struct Chain {
    Vector3 position;
    engine::Quaternion rotation;
    Vector3 scale;
};
// Recursion ends at a root, whose locals are its world values. It reads nothing but local values
// and parent links, so a stale world value cannot leak into the expectation.
Chain from_locals(const engine::Transform& t) {
    if (!t.parent()) return {t.local_position(), t.local_rotation(), t.local_scale()};
    const Chain up = from_locals(*t.parent());
    const Vector3 p = up.rotation * Vector3::scale(up.scale, t.local_position()) + Vector3{};
    // The parent's rotation must stand on the left, since quaternion products do not commute.
    // Scales multiply per component, without regard to rotation.
    return {p + up.position, up.rotation * t.local_rotation(), Vector3::scale(up.scale, t.local_scale())};
}

TEST_F(TransformTest, KeptWorldValuesFollowEveryChangeAbove) {
    GameObject& top = world->create_object("Top");
    GameObject& middle = world->create_object("Middle", &top.transform());
    GameObject& leaf = world->create_object("Leaf", &middle.transform());
    GameObject& other = world->create_object("Other");
    // A placement unlike Top's in both position and rotation, so that moving Middle here really
    // alters what Leaf inherits.
    other.transform().set_position({-3, 2, 7});
    other.transform().set_euler_angles({10, 20, 30});
    leaf.transform().set_local_position({1, 2, 3});
    engine::Transform& t = top.transform();
    engine::Transform& m = middle.transform();
    // The steps run in order on one tree and each starts from what the previous one left. The
    // re-parenting steps depend on this: Middle goes to Other, back to Top, out to the roots, then
    // under Top again. The lambdas capture by reference, so the objects must outlive this list.
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"top local position",
         [&] {
             t.set_local_position({4, -1, 2});
         }},
        {"top rotation",
         [&] {
             t.set_euler_angles({0, 37, 0});
         }},
        {"top scale",
         [&] {
             t.set_local_scale({2, 0.5f, 3});
         }},
        {"top rotate",
         [&] {
             t.rotate({5, 0, 12});
         }},
        {"top local rotation",
         [&] {
             t.set_local_rotation(engine::Quaternion::euler({3, 4, 5}));
         }},
        {"top local euler angles",
         [&] {
             t.set_local_euler_angles({0, -80, 0});
         }},
        {"middle position",
         [&] {
             m.set_position({9, 9, 9});
         }},
        {"middle translate",
         [&] {
             m.translate({0, 1, 0});
         }},
        {"middle looks at",
         [&] {
             m.look_at({-5, 3, 8});
         }},
        {"middle under another parent", [&] { m.set_parent(&other.transform()); }},
        {"middle under another parent, locals kept", [&] { m.set_parent(&t, false); }},
        {"middle made a root", [&] { m.set_parent(nullptr); }},
        {"middle back under top", [&] { m.set_parent(&t); }},
        {"leaf local position",
         [&] {
             leaf.transform().set_local_position({-2, 0, 6});
         }},
    };
    for (const auto& [what, change] : changes) {
        // Asking first keeps the values; the change must drop them.
        (void)leaf.transform().position();
        change();
        // Worked out after the change, because several steps rewrite the locals themselves, such
        // as setting a world position or re-parenting with the world placement kept.
        const Chain expected = from_locals(leaf.transform());
        // No tolerance here, unlike expect_near: the result must equal the reference by the type's
        // own comparison. Reordering the arithmetic on either side can therefore break the test
        // through rounding alone.
        EXPECT_EQ(leaf.transform().position(), expected.position) << what;
        EXPECT_EQ(leaf.transform().rotation(), expected.rotation) << what;
        EXPECT_EQ(leaf.transform().lossy_scale(), expected.scale) << what;
        EXPECT_EQ(middle.transform().position(), from_locals(middle.transform()).position) << what;
    }
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPlacementAndRefusesCycles) {
    GameObject& a = world->create_object("A");
    a.transform().set_position({5, 0, 0});
    a.transform().set_euler_angles({0, 0, 90});
    GameObject& b = world->create_object("B");
    b.transform().set_position({5, 1, 0});
    // By default the world placement stays and the locals are recomputed: the offset (0, 1, 0)
    // from A, turned back by 90 degrees about z, becomes a local position of about (1, 0, 0).
    b.transform().set_parent(&a.transform());
    expect_near(b.transform().position(), {5, 1, 0});
    expect_near(b.transform().euler_angles(), {0, 0, 0});
    EXPECT_EQ(b.transform().parent(), &a.transform());
    const auto& roots = b.scene()->root_game_objects();
    EXPECT_EQ(std::count(roots.begin(), roots.end(), &b), 0) << "a child is not a root";

    a.transform().set_parent(&b.transform());  // would make a cycle: refused
    EXPECT_EQ(a.transform().parent(), nullptr);

    // With false the locals stay instead, so B jumps from (5, 1, 0) to its local position of about
    // (1, 0, 0), now read as a world position.
    b.transform().set_parent(nullptr, false);
    expect_near(b.transform().position(), b.transform().local_position());
}

TEST_F(TransformTest, ChildrenByIndexNameAndPath) {
    GameObject& root = world->create_object("Root");
    GameObject& panel = world->create_object("Panel", &root.transform());
    GameObject& button = world->create_object("Button", &panel.transform());
    GameObject& second = world->create_object("Second", &root.transform());
    button.set_active(false);
    EXPECT_EQ(root.transform().find("Panel/Button"), &button.transform()) << "inactive children are found too";
    EXPECT_EQ(root.transform().find("Panel/Missing"), nullptr);
    EXPECT_EQ(root.transform().get_child(1), &second.transform());
    // Root has two children, at indexes 0 and 1; an index past the end gives null rather than an
    // error.
    EXPECT_EQ(root.transform().get_child(2), nullptr);
    // Siblings stand in creation order, Panel before Second. Moving Second to the front pushes
    // Panel from index 0 to 1.
    second.transform().set_as_first_sibling();
    EXPECT_EQ(second.transform().sibling_index(), 0);
    EXPECT_EQ(panel.transform().sibling_index(), 1);
    // Button is a grandchild of Root, so is_child_of has to look through the whole chain of
    // parents and not just at the direct one.
    EXPECT_TRUE(button.transform().is_child_of(root.transform()));
    EXPECT_EQ(&button.transform().root(), &root.transform());
}

}  // namespace
