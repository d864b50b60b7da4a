/*
 * Checks who shares a material and who owns a copy. Renderers start out sharing the material they
 * are given; asking for material() or materials() swaps in private copies, and setting a material
 * shares again. The last test works on a Material alone, without a renderer.
 */
#include "engine/media/renderer.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/media/material.h"
#include "engine/media/mesh_renderer.h"
#include "engine/media/texture.h"

namespace engine {
namespace {

class RendererTest : public ::testing::Test {
public:
    World world{WorldConfig{}};
};

TEST_F(RendererTest, MaterialGivesTheRendererItsOwnCopyOnceAndLeavesTheSharedOneAlone) {
    auto red = std::make_shared<Material>("Red", "Standard");
    auto& body = world.create_object("car").add_component<MeshRenderer>();
    auto& wheel = world.create_object("wheel").add_component<MeshRenderer>();
    body.set_material(red);
    wheel.set_material(red);
    EXPECT_EQ(body.shared_material(), red);

    auto own = body.material();
    EXPECT_NE(own, red);
    // The copy's name is the original's with " (Instance)" added.
    EXPECT_EQ(own->name(), "Red (Instance)");
    EXPECT_EQ(body.material(), own);  // made once
    // Painting the copy must not reach the original, which the wheel still uses.
    own->set_color({1, 0, 0, 1});
    EXPECT_EQ(red->color(), Color::white());
    EXPECT_EQ(wheel.shared_material(), red);

    // Setting a material again shares it; the next material() copies it afresh.
    body.set_material(red);
    EXPECT_EQ(body.shared_material(), red);
    EXPECT_NE(body.material(), red);
}

TEST_F(RendererTest, MaterialsCopiesEverySlotAndEmptyRendererHasNone) {
    auto& r = world.create_object("part").add_component<MeshRenderer>();
    // With no slot to copy, the result is null rather than a new default material.
    EXPECT_EQ(r.material(), nullptr);
    auto a = std::make_shared<Material>("A");
    auto b = std::make_shared<Material>("B");
    r.set_shared_materials({a, b});
    auto own = r.materials();
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(own[1]->name(), "B (Instance)");
    // The copies replace the originals in the slots, so the shared list now returns them and no
    // longer a and b.
    EXPECT_EQ(r.shared_materials()[0], own[0]);
}

TEST_F(RendererTest, MainColourAndTextureAreAlsoTheirNamedProperties) {
    Material m("Picture", "Sprites/Default");
    auto texture = std::make_shared<Texture2D>(2, 2);
    // Written by property name and read back through the dedicated getters, which shows that both
    // reach the same value.
    m.set_texture("_MainTex", texture);
    m.set_color("_Color", Color{0, 0, 1, 1});
    EXPECT_EQ(m.main_texture(), texture);
    EXPECT_EQ(m.color(), (Color{0, 0, 1, 1}));
    EXPECT_EQ(m.get_float("_Glossiness", 0.5f), 0.5f);
    // Asking with a fallback returns 0.5 but does not store it.
    EXPECT_FALSE(m.has_property("_Glossiness"));
    m.set_float("_Glossiness", 0.2f);
    EXPECT_FLOAT_EQ(m.get_float("_Glossiness"), 0.2f);
}

}  // namespace
}  // namespace engine
