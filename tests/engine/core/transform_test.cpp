// Transforms: world values through the chain of parents, re-parenting that keeps the world
// placement, and lookups by child name or path.

#include <gtest/gtest.h>

#include <algorithm>

#include "test_world.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using wf_test::TestWorld;

// Compares with a tolerance, because rotating by 90 degrees in floating point leaves tiny
// remainders where the exact answer is 0.
void expect_near(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class TransformTest : public testing::Test {
protected:
    TestWorld world{{}, wf_test::DataFolder::None};
};

TEST_F(TransformTest, WorldPositionFollowsTheParentsPlacementRotationAndScale) {
    GameObject& parent = world->create_object("Parent");
    parent.transform().set_position({10, 0, 0});
    parent.transform().set_euler_angles({0, 90, 0});  // turns +z into +x
    parent.transform().set_local_scale({2, 2, 2});
    GameObject& child = world->create_object("Child", &parent.transform());
    child.transform().set_local_position({0, 0, 1});
    // The local point (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0), then moved by the
    // parent's (10, 0, 0) to (12, 0, 0).
    expect_near(child.transform().position(), {12, 0, 0});
    expect_near(child.transform().forward(), {1, 0, 0});
    expect_near(child.transform().lossy_scale(), {2, 2, 2});

    // The way back: minus the parent's position leaves (0, 4, 0), the turn about y does not change
    // it, and dividing by the scale 2 gives (0, 2, 0).
    child.transform().set_position({10, 4, 0});
    expect_near(child.transform().local_position(), {0, 2, 0});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPlacementAndRefusesCycles) {
    GameObject& a = world->create_object("A");
    a.transform().set_position({5, 0, 0});
    a.transform().set_euler_angles({0, 0, 90});
    GameObject& b = world->create_object("B");
    b.transform().set_position({5, 1, 0});
    // Without a second argument the world placement is kept, so the local values must change to
    // cancel the parent's offset and its 90 degree turn about z.
    b.transform().set_parent(&a.transform());
    expect_near(b.transform().position(), {5, 1, 0});
    expect_near(b.transform().euler_angles(), {0, 0, 0});
    EXPECT_EQ(b.transform().parent(), &a.transform());
    const auto& roots = b.scene()->root_game_objects();
    EXPECT_EQ(std::count(roots.begin(), roots.end(), &b), 0) << "a child is not a root";

    a.transform().set_parent(&b.transform());  // would make a cycle: refused
    EXPECT_EQ(a.transform().parent(), nullptr);

    // With false the local values are kept instead, and for a root these are also its world
    // values.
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
    // An index past the last child gives null; Root has two children, at 0 and 1.
    EXPECT_EQ(root.transform().get_child(2), nullptr);
    // Moving Second to the front shifts Panel from index 0 to 1.
    second.transform().set_as_first_sibling();
    EXPECT_EQ(second.transform().sibling_index(), 0);
    EXPECT_EQ(panel.transform().sibling_index(), 1);
    EXPECT_TRUE(button.transform().is_child_of(root.transform()));
    EXPECT_EQ(&button.transform().root(), &root.transform());
}

}  // namespace
