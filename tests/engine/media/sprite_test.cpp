/*
 * Checks how a sprite measures a region of a texture and which regions it refuses, then follows a
 * picture from disk to sprite. That path encodes a texture, writes it to a temporary folder,
 * fetches it with the web client, decodes it into a placeholder and wraps the result.
 */
#include "engine/media/sprite.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/io/files.h"
#include "engine/io/web_request.h"
#include "engine/media/material.h"
#include "engine/media/sprite_renderer.h"

namespace engine {
namespace {

TEST(SpriteTest, WholeTextureSpriteWithCentrePivot) {
    auto texture = std::make_shared<Texture2D>(256, 64);
    auto sprite = Sprite::of_whole(texture, {0.5f, 0.5f}, 128);
    EXPECT_EQ(sprite->texture(), texture);
    EXPECT_EQ(sprite->rect(), (Rect{0, 0, 256, 64}));
    EXPECT_EQ(sprite->pivot(), (Vector2{0.5f, 0.5f}));
    // The pivot is a fraction of the rect: 0.5 × 256 = 128 and 0.5 × 64 = 32. The size in units
    // divides pixels by 128, giving 2 × 0.5.
    EXPECT_EQ(sprite->pivot_in_pixels(), (Vector2{128, 32}));
    EXPECT_EQ(sprite->pixels_per_unit(), 128);
    EXPECT_EQ(sprite->size_in_units(), (Vector2{2, 0.5f}));
}

TEST(SpriteTest, BadArgumentsAreRefused) {
    auto texture = std::make_shared<Texture2D>(16, 16);
    EXPECT_THROW(Sprite::create(nullptr, {0, 0, 1, 1}, {0.5f, 0.5f}), std::invalid_argument);
    EXPECT_THROW(Sprite::create(texture, {0, 0, 17, 16}, {0.5f, 0.5f}), std::invalid_argument);
    // The width of 9 would fit on its own, but 8 + 9 = 17 passes the right edge at 16.
    EXPECT_THROW(Sprite::create(texture, {8, 8, 9, 4}, {0.5f, 0.5f}), std::invalid_argument);
    EXPECT_THROW(Sprite::create(texture, {-1, 0, 4, 4}, {0.5f, 0.5f}), std::invalid_argument);
    EXPECT_THROW(Sprite::create(texture, {0, 0, 0, 4}, {0.5f, 0.5f}), std::invalid_argument);
    EXPECT_THROW(Sprite::create(texture, {0, 0, 4, 4}, {0.5f, 0.5f}, 0), std::invalid_argument);
    // A rect may end exactly on the edge: 8 + 8 = 16.
    EXPECT_NO_THROW(Sprite::create(texture, {8, 8, 8, 8}, {0, 1}));
}

// The game's picture loaders: a 512 × 512 DXT1 placeholder, a request for a file in the streaming
// assets, the body decoded into the placeholder, a sprite of the whole texture.
TEST(SpriteTest, PictureFromAFileBecomesASpriteOfTheImagesSize) {
    // The process id keeps test runs at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("wf_sprite_" + std::to_string(::getpid()));
    files::create_folders(folder);
    Texture2D source(40, 30);
    // Row 0 is the bottom, so in a 30-high image (0, 29) is the top left corner. A decoder that
    // kept the file's row order would put the red pixel at (0, 0).
    source.set_pixel(0, 29, {255, 0, 0, 255});
    files::write_all_bytes(folder / "PrivacyPanel.jpg", source.encode_to_png());  // a PNG under a .jpg name

    WebRequestSettings settings;
    settings.local_folders = {folder};
    WebClient client{settings};
    auto request = client.get("file:///" + (folder / "PrivacyPanel.jpg").string());
    ASSERT_TRUE(client.pump_until_done(*request, std::chrono::seconds(1)));
    ASSERT_EQ(request->error(), "");
    auto texture = std::make_shared<Texture2D>(512, 512, TextureFormat::DXT1, MipChain::None);
    ASSERT_TRUE(texture->load_image(request->bytes())) << texture->load_error();
    // Made after the load, since the rect comes from the texture's current size: 40 × 30, no
    // longer 512 × 512.
    auto sprite = Sprite::of_whole(texture, {0.5f, 0.5f}, 128);
    EXPECT_EQ(sprite->rect(), (Rect{0, 0, 40, 30}));
    EXPECT_EQ(sprite->texture()->get_pixel(0, 29), (Color32{255, 0, 0, 255}));
    std::filesystem::remove_all(folder);
}

TEST(SpriteTest, SpriteMaterialTakesTheDefaultSpriteShader) {
    // Compares the characters; EXPECT_EQ on two C strings would compare pointers.
    EXPECT_STREQ(default_sprite_shader, "Sprites/Default");
    Material material;
    material.set_shader_name(default_sprite_shader);
    EXPECT_EQ(material.shader_name(), "Sprites/Default");
}

}  // namespace
}  // namespace engine
