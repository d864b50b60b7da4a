// The top-down view of a level and its film: the parts of the level where the level has them, in
// their colours, and a film of a short drive whose pictures show the car where it was when each
// was taken. The same drive films to the same bytes.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "../../game/gameplay/gameplay_fixture.h"
#include "engine/media/font.h"
#include "game/gameplay/car_templates.h"
#include "kit/gif/gif_decoder.h"
#include "kit/vehicle/arena_walls.h"
#include "runner/pictures/film.h"
#include "runner/pictures/top_down_view.h"

namespace {

using engine::Color32;
using gameplay_test::GameplayLaunch;
namespace colours = runner::top_down_colours;
namespace names = gameplay::objects;

bool same(Color32 a, Color32 b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

engine::Vector2 plane_of(engine::GameObject& go) {
    const engine::Vector3 p = go.transform().position();
    return {p.x, p.z};
}

Color32 at(const engine::Raster& r, engine::Vector2 pixel) { return r.pixel(int(pixel.x), int(pixel.y)); }

TEST(TopDownView, DrawsEachPartOfTheLevelWhereItIs) {
    GameplayLaunch launch;
    engine::FontFace font(engine::FontFace::find_cjk_font());
    runner::TopDownView view(font);
    EXPECT_FALSE(runner::level_running(launch.world()));
    const engine::Raster outside = view.render(launch.world(), 200, 200);
    EXPECT_TRUE(same(outside.pixel(100, 100), colours::Background));

    launch.play_level(0);
    ASSERT_TRUE(runner::level_running(launch.world()));
    auto rivals = launch.rivals();
    ASSERT_GE(rivals.size(), 2u);
    engine::GameObject& player = launch.player_car()->game_object();
    launch.park(player, 0, -30, 90);
    launch.park(*rivals[0], -20, 0);
    launch.park(*rivals[1], 20, 0);
    // The second rival half wrecked and burning; a wreck beside them.
    launch.health(*rivals[1]).CurrentHealth = launch.health(*rivals[1]).StartingHealth / 2;
    launch.health(*rivals[1]).largeFire->set_active(true);
    engine::GameObject& wreck = *launch.world()
                                     .instantiate(gameplay::wreck_template(launch.manager().EnemyCars.front()),
                                                  {0, 0, 20}, engine::Quaternion{})
                                     .get();
    launch.frames(1);

    const int side = 400;
    const engine::Raster picture = view.render(launch.world(), side, side);
    const runner::TopDownMapping m = view.mapping(launch.world(), 0, 0, side, side);
    const auto px = [&m](engine::Vector2 q) { return m.to_pixel(q.x, q.y); };

    // The walls' loop, through one of its corners' neighbourhood: a wall pixel on the middle of an edge.
    const engine::Transform* walls = launch.manager().current_mission()->LevelNo->transform().find(names::ArenaWalls);
    ASSERT_NE(walls, nullptr);
    const auto& corners = walls->game_object().get_component<kit::vehicle::ArenaWallCollider>()->corners;
    ASSERT_GE(corners.size(), 3u);
    const engine::Vector3 a = walls->transform_point({corners[0].x, 0, corners[0].y});
    const engine::Vector3 b = walls->transform_point({corners[1].x, 0, corners[1].y});

    struct Probe {
        const char* what;
        engine::Vector2 where;  // on the plane
        Color32 colour;
    };
    const std::vector<Probe> probes = {
        {"a wall", {(a.x + b.x) / 2, (a.z + b.z) / 2}, colours::Wall},
        {"the player's car", plane_of(player), colours::Player},
        {"an unhurt rival", plane_of(*rivals[0]), colours::Rival},
        {"the burning rival's fire", plane_of(*rivals[1]), colours::FireCore},
        {"the burning rival, darker by its damage", plane_of(*rivals[1]) + engine::Vector2{0, -1.6f},
         runner::car_colour(colours::Rival, 0.5f)},
        {"the wreck", plane_of(wreck), colours::Wreck},
        {"the arena's floor", {-10, -20}, colours::Floor},
    };
    for (const Probe& p : probes) {
        const Color32 got = at(picture, px(p.where));
        EXPECT_TRUE(same(got, p.colour)) << p.what << ": got " << int(got.r) << "," << int(got.g) << "," << int(got.b);
    }
    // The player's nose: the light band ahead of its centre (it faces +x).
    EXPECT_FALSE(same(at(picture, px(plane_of(player) + engine::Vector2{1.3f, 0})), colours::Player));
    EXPECT_TRUE(same(at(picture, px(plane_of(player) + engine::Vector2{-1.5f, 0})), colours::Player));
    // The corner's text on its panel at the top.
    int text_pixels = 0;
    for (int y = side - 30; y < side; ++y)
        for (int x = 0; x < side / 2; ++x) text_pixels += same(picture.pixel(x, y), colours::Text);
    EXPECT_GT(text_pixels, 20);
}

// A short drive: the player's car, alone in level 1, goes straight ahead at full throttle for two
// seconds of game time while the film takes a picture every 0.1 s.
struct Drive {
    std::vector<std::uint8_t> gif;
    std::vector<engine::Vector2> path;  // where the car was at each picture
    std::vector<double> times;
    runner::TopDownMapping mapping;
};

Drive film_a_drive() {
    GameplayLaunch launch;
    launch.play_level(0);
    launch.only_cars({&launch.player_car()->game_object()});
    launch.start_driving();
    launch.player_car()->hold_input({.throttle = 1});
    runner::FilmRecorder film;
    film.attach(launch.world());
    Drive d;
    while (launch.world().time().time() < 2.0) {
        const std::size_t before = film.pictures();
        launch.frames(1);
        if (film.pictures() > before) d.path.push_back(plane_of(launch.player_car()->game_object()));
    }
    d.times = film.picture_times();
    d.mapping = film.last_mapping();
    d.gif = film.finish();
    return d;
}

TEST(Film, ShowsTheCarAlongItsPathAtEachPicture) {
    const Drive d = film_a_drive();
    const kit::gif::DecodedGif gif = kit::gif::decode_gif(d.gif);
    ASSERT_TRUE(gif.ok()) << gif.error;
    // One picture each 0.1 s of driving.
    ASSERT_GE(d.times.size(), 19u);
    for (std::size_t i = 1; i < d.times.size(); ++i) EXPECT_NEAR(d.times[i] - d.times[i - 1], 0.1, 0.02) << i;
    // Every picture differs from the one before (the clock in the corner runs), so each is a frame.
    ASSERT_EQ(gif.frames.size(), d.path.size());
    const std::size_t offset = 0;
    float travelled = 0;
    for (std::size_t i = 0; i < gif.frames.size(); ++i) {
        const engine::Vector2 pixel = d.mapping.to_pixel(d.path[i + offset].x, d.path[i + offset].y);
        const Color32 got = gif.frames[i].texture->get_pixel(int(pixel.x), int(pixel.y));
        EXPECT_TRUE(same(got, colours::Player)) << "picture " << i << " at " << pixel.x << "," << pixel.y;
        if (i > 0) {
            const engine::Vector2 step = d.path[i + offset] - d.path[i + offset - 1];
            travelled += std::sqrt(step.x * step.x + step.y * step.y);
        }
    }
    EXPECT_GT(travelled, 5.0f);
    // Where the car started is floor again in the last picture.
    const engine::Vector2 start = d.mapping.to_pixel(d.path.front().x, d.path.front().y);
    EXPECT_FALSE(same(gif.frames.back().texture->get_pixel(int(start.x), int(start.y)), colours::Player));
    // The same drive films to the same file.
    EXPECT_EQ(film_a_drive().gif, d.gif);
}

}  // namespace
