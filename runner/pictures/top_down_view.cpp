/*
 * Turns a running level into a flat picture in three steps: the level's objects are copied into a
 * plain record in metres, a uniform scale and offset are fitted to that record, and the shapes are
 * painted in pixels from back to front. Painting and the public mapping share the same fit, so a
 * caller can find a world point in the picture as long as the level has not moved in between. The
 * last function lays the rendered interface over such a picture. Nothing is kept between calls but
 * the reference to the font.
 */
#include "runner/pictures/top_down_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/collider.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/screenshot.h"
#include "game/gameplay/car_templates.h"
#include "game/gameplay/checkpoint.h"
#include "game/gameplay/countdown.h"
#include "game/gameplay/custom_game_manager.h"
#include "game/gameplay/game_manager.h"
#include "game/gameplay/gameplay_objects.h"
#include "game/gameplay/health_player.h"
#include "game/gameplay/result_dialogs.h"
#include "game/shared/tags.h"
#include "kit/vehicle/arena_walls.h"
#include "kit/vehicle/car_controller.h"
#include "kit/vehicle/ground_plane.h"
#include "kit/vehicle/waypoint_container.h"

namespace runner {

namespace colours = top_down_colours;
using engine::Color32;
using engine::Raster;
using engine::Vector2;

namespace {

// ---- what the view shows, read from the level ---------------------------------------------------

struct CarShape {
    Vector2 at;  // (x, z)
    float yaw = 0;
    Vector2 size{1.9f, 4.3f};  // width, length
    Color32 colour{};
    // False for wrecks, which leaves out the light band that shows where a car points.
    bool nose = true;
    int fire = 0;  // 0 none, 1 small, 2 large
};

// What one reading of the level found, in metres on the ground plane. The default values describe
// a picture without a level, which is what read_level returns when there is no mission.
struct LevelPicture {
    std::vector<Vector2> walls;  // the arena's loop
    std::vector<Vector2> waypoints;
    std::vector<Vector2> checkpoints;
    bool has_gate = false;
    Vector2 gate;
    float gate_radius = 3;
    std::vector<CarShape> cars;  // wrecks first, then rivals, then the player on top
    // Negative means there is no timer. Real times are raised to at least 0, so the sign alone
    // tells the two cases apart.
    float time_left = -1;
    int score = 0;
};

// Drops the height. From here on a Vector2's y holds the world's z, so q.y in mapping_of is a
// depth on the ground and not a height.
Vector2 plane(engine::Vector3 p) { return {p.x, p.z}; }

const gameplay::Mission* mission_of(engine::World&) {
    const gameplay::GameManager* manager = gameplay::GameManager::instance.get();
    return manager ? manager->current_mission() : nullptr;
}

// Each missing link gives an empty loop instead of an error. The view then has no floor or walls,
// and mapping_of fits the routes and cars instead.
std::vector<Vector2> arena_of(const gameplay::Mission& mission) {
    std::vector<Vector2> loop;
    const engine::GameObject* root = mission.LevelNo.get();
    if (!root) return loop;
    const engine::Transform* walls = root->transform().find(gameplay::objects::ArenaWalls);
    if (!walls) return loop;
    const auto* collider = walls->game_object().get_component<kit::vehicle::ArenaWallCollider>();
    if (!collider) return loop;
    // The corners are stored in the walls object's own space, so they go through its transform
    // before they can be compared with world positions.
    for (Vector2 c : collider->corners) loop.push_back(plane(walls->transform_point({c.x, 0, c.y})));
    return loop;
}

Vector2 box_size(const engine::GameObject& go) {
    if (const auto* box = go.get_component<engine::Collider>()) return {box->size.x, box->size.z};
    return {1.9f, 4.3f};
}

// The large fire is tested first, so a car with both fires lit counts as 2.
int fire_of(const gameplay::HealthPlayer& h) {
    if (h.largeFire && h.largeFire->active_in_hierarchy()) return 2;
    if (h.smallFire && h.smallFire->active_in_hierarchy()) return 1;
    return 0;
}

CarShape car_shape(engine::GameObject& go, Color32 role) {
    CarShape s;
    s.at = plane(go.transform().position());
    s.yaw = kit::vehicle::yaw_of(go.transform().rotation());
    s.size = box_size(go);
    // Stays 1 (unhurt) for an object without health or with a starting health of 0, which also
    // keeps the division below from dividing by zero. With 30 left of 120 the share is 0.25.
    float share = 1;
    if (const auto* h = go.get_component<gameplay::HealthPlayer>()) {
        if (h->StartingHealth > 0) share = std::clamp(float(h->CurrentHealth) / float(h->StartingHealth), 0.0f, 1.0f);
        s.fire = fire_of(*h);
    }
    s.colour = car_colour(role, share);
    return s;
}

// A wreck: a body of the level that is no car, with the smoke of a wreck on it.
bool is_wreck(const engine::GameObject& go) {
    if (go.get_component<kit::vehicle::CarController>() || !go.get_component<engine::Collider>()) return false;
    return go.transform().find(gameplay::car_parts::Smoke) != nullptr;
}

// The order in which cars are added is the order in which they are painted, so a later one covers
// an earlier one where they overlap.
LevelPicture read_level(engine::World& world) {
    LevelPicture p;
    const gameplay::Mission* mission = mission_of(world);
    if (!mission) return p;
    p.walls = arena_of(*mission);
    if (const kit::vehicle::WaypointContainer* route = mission->WayPointContainer.get())
        for (int i = 0; i < route->count(); ++i) p.waypoints.push_back(plane(route->position(i)));
    // The route is kept even while the gate itself is inactive; only the gate's ring depends on
    // the object being active and having a route.
    if (const auto* gate = world.find_object_of_type<gameplay::CHECKPOINT>()) {
        for (const auto& t : gate->route())
            if (t) p.checkpoints.push_back(plane(t->position()));
        if (gate->game_object().active_in_hierarchy() && !gate->route().empty()) {
            p.has_gate = true;
            p.gate = plane(gate->transform().position());
            // Half the longer side of the box, but at least 1 metre: a box of 8 by 2 gives a
            // radius of 4. Without a collider the default of 3 stays.
            if (const auto* box = gate->game_object().get_component<engine::Collider>())
                p.gate_radius = std::max(1.0f, std::max(box->size.x, box->size.z) / 2);
        }
    }
    std::vector<engine::GameObject*> objects = world.all_objects();
    for (engine::GameObject* go : objects)
        if (is_wreck(*go)) {
            CarShape s = car_shape(*go, colours::Wreck);
            // car_shape may have darkened the colour by the health left on the body, so it is set
            // again to give wrecks one fixed grey.
            s.colour = colours::Wreck;
            s.nose = false;
            p.cars.push_back(s);
        }
    // The tag alone is not enough: a tagged object without a car controller is not drawn as a car.
    for (engine::GameObject* go : world.find_all_with_tag(shared::tags::Rival))
        if (go->get_component<kit::vehicle::CarController>()) p.cars.push_back(car_shape(*go, colours::Rival));
    for (engine::GameObject* go : world.find_all_with_tag(shared::tags::Player))
        if (go->get_component<kit::vehicle::CarController>()) p.cars.push_back(car_shape(*go, colours::Player));
    // A timer that has run slightly below zero must read as 0, because a negative value means no
    // timer.
    if (const gameplay::Countdown* timer = gameplay::Countdown::instance.get())
        p.time_left = std::max(0.0f, timer->timeLeft);
    const gameplay::CustomGameManager& counters = gameplay::CustomGameManager::Instance();
    p.score =
        counters.checkPoints * gameplay::kRewardPerCheckpoint + counters.destroyedCars * gameplay::kRewardPerRival;
    return p;
}

// ---- flat painting ----------------------------------------------------------------------------

// The area being painted: nothing lands outside it.
struct Canvas {
    Raster& raster;
    int left, bottom, right, top;  // pixel bounds, right and top exclusive

    // A pixel is painted when its centre lies in the half-open range, so two spans that share an
    // edge never paint the same pixel twice. From 2.5 to 5.5 paints pixels 2, 3 and 4; from 2.6 to
    // 3.4 paints none, as no centre lies inside.
    void span(int y, float from, float to, Color32 c) {
        if (y < bottom || y >= top) return;
        // Pixel centres inside [from, to).
        const int x0 = std::max(left, int(std::ceil(from - 0.5f)));
        const int x1 = std::min(right, int(std::ceil(to - 0.5f)));
        for (int x = x0; x < x1; ++x) raster.blend(x, y, c);
    }
    // Any simple polygon, by the even-odd rule at pixel centres.
    void polygon(const std::vector<Vector2>& points, Color32 c) {
        if (points.size() < 3) return;
        float low = points[0].y, high = points[0].y;
        for (Vector2 p : points) {
            low = std::min(low, p.y);
            high = std::max(high, p.y);
        }
        const int y0 = std::max(bottom, int(std::floor(low)));
        const int y1 = std::min(top - 1, int(std::ceil(high)));
        std::vector<float> xs;
        for (int y = y0; y <= y1; ++y) {
            const float cy = float(y) + 0.5f;
            xs.clear();
            for (std::size_t i = 0; i < points.size(); ++i) {
                const Vector2 a = points[i], b = points[(i + 1) % points.size()];
                // Keeps only edges with one end above the row's centre line and one on or below
                // it. A corner exactly on the line is therefore not counted twice for an outline
                // passing through it, and horizontal edges drop out, so the division below never
                // has a zero divisor. The edge from (0,0) to (4,2) crosses the line at 0.5 at x =
                // 1.
                if ((a.y <= cy) == (b.y <= cy)) continue;
                xs.push_back(a.x + (cy - a.y) / (b.y - a.y) * (b.x - a.x));
            }
            std::sort(xs.begin(), xs.end());
            // A closed outline crosses a row an even number of times, so the sorted crossings pair
            // up as entry and exit.
            for (std::size_t i = 0; i + 1 < xs.size(); i += 2) span(y, xs[i], xs[i + 1], c);
        }
    }
    void line(Vector2 a, Vector2 b, float width, Color32 c) {
        const Vector2 d = b - a;
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        // Two equal points have no direction to widen, and dividing by the length would fail, so a
        // dot of the line's width stands in.
        if (length <= 0) return disc(a, width / 2, c);
        // The normal, half the width long. From (0,0) to (10,0) with width 2 it is (0,1), so the
        // line becomes a box from y -1 to 1 with flat ends.
        const Vector2 n{-d.y / length * width / 2, d.x / length * width / 2};
        polygon({a + n, b + n, b - n, a - n}, c);
    }
    void disc(Vector2 at, float radius, Color32 c) {
        const int y0 = int(std::floor(at.y - radius)), y1 = int(std::ceil(at.y + radius));
        for (int y = y0; y <= y1; ++y) {
            const float dy = float(y) + 0.5f - at.y;
            // The rounded-out rows can have their centre outside the circle, where the square root
            // below would be of a negative number.
            if (std::abs(dy) > radius) continue;
            const float half = std::sqrt(radius * radius - dy * dy);
            span(y, at.x - half, at.x + half, c);
        }
    }
    void ring(Vector2 at, float radius, float width, Color32 c) {
        // The circle is drawn as 48 straight pieces of 7.5 degrees each.
        const int steps = 48;
        for (int i = 0; i < steps; ++i) {
            const float a0 = 6.2831853f * float(i) / steps, a1 = 6.2831853f * float(i + 1) / steps;
            line(at + Vector2{std::cos(a0), std::sin(a0)} * radius, at + Vector2{std::cos(a1), std::sin(a1)} * radius,
                 width, c);
        }
    }
};

Color32 lighter(Color32 c) {
    // Moves each channel three fifths of the way to 255: 55 becomes 175.
    const auto up = [](std::uint8_t v) { return std::uint8_t(v + (255 - v) * 3 / 5); };
    return {up(c.r), up(c.g), up(c.b), 255};
}

// A box of the car's size turned by its yaw: corners at `from` to `to` shares of its length.
std::vector<Vector2> car_box(const CarShape& car, const TopDownMapping& m, float from, float to) {
    const engine::Vector3 forward = kit::vehicle::heading(car.yaw);
    const Vector2 f{forward.x, forward.z};
    const Vector2 r{f.y, -f.x};  // the car's right on the plane
    const float half_width = car.size.x / 2, length = car.size.y;
    std::vector<Vector2> out;
    // The corners go round the box in order. Listing them crosswise would make the sides
    // intersect, and the even-odd fill would then paint two triangles. Shares 0.7 to 0.88 of a 4.3
    // metre car lie about 0.86 to 1.63 metres ahead of its centre.
    for (const auto& [along, side] : {std::pair{from, -1.0f}, {from, 1.0f}, {to, 1.0f}, {to, -1.0f}}) {
        const Vector2 p = car.at + f * ((along - 0.5f) * length) + r * (side * half_width);
        out.push_back(m.to_pixel(p.x, p.y));
    }
    return out;
}

void draw_text(Raster& into, engine::FontFace& font, int x, int baseline, const std::string& text, float size,
               Color32 c) {
    // The position stays fractional and is rounded per glyph, so rounding errors do not add up
    // along the text.
    float pen = float(x);
    for (char ch : text) {
        // Each byte is taken as one character code, which suits the plain ASCII that corner_text
        // makes. The cast to unsigned keeps a byte above 127 from becoming a huge code.
        const engine::Glyph& g =
            font.glyph(font.glyph_index(char32_t(static_cast<unsigned char>(ch))), size, engine::GlyphStyle::Bold);
        const int gx = int(std::lround(pen)) + g.left;
        // Row 0 is the glyph's top, while y grows upwards in the raster, so rows count down from
        // the top: with the baseline at 100 and top 12, row 0 lands on y 111.
        for (int row = 0; row < g.height; ++row)
            for (int col = 0; col < g.width; ++col)
                into.blend(gx + col, baseline + g.top - 1 - row, c,
                           g.coverage[std::size_t(row) * std::size_t(g.width) + std::size_t(col)]);
        pen += g.advance;
    }
}

std::string corner_text(const LevelPicture& p) {
    char buffer[96];
    if (p.time_left >= 0)
        std::snprintf(buffer, sizeof buffer, "time left %.1f s   score %d", double(p.time_left), p.score);
    else
        std::snprintf(buffer, sizeof buffer, "score %d", p.score);
    return buffer;
}

// A height of 720 gives 25.7, limited to 24, and so a band of 34 pixels. mapping_of and paint both
// take the band from here, which keeps the text clear of the level.
float text_size_for(int height) { return std::clamp(float(height) / 28, 10.0f, 24.0f); }
int text_band_for(int height) { return int(std::ceil(text_size_for(height) * 1.4f)); }

}  // namespace

bool level_running(engine::World& world) { return mission_of(world) != nullptr; }

Color32 car_colour(Color32 role, float health_share) {
    // k runs from 102 to 255: half health gives 102 + 77 = 179. Adding 127 before dividing by 255
    // rounds each channel to the nearest value.
    const int k = 102 + int(std::lround(153 * std::clamp(health_share, 0.0f, 1.0f)));  // 40% to 100%, of 255
    const auto dim = [k](std::uint8_t v) { return std::uint8_t((int(v) * k + 127) / 255); };
    return {dim(role.r), dim(role.g), dim(role.b), 255};
}

namespace {

TopDownMapping mapping_of(const LevelPicture& p, int left, int bottom, int width, int height) {
    // The walls alone decide the fit when there are any, so the scale does not change as cars
    // move. Only without walls do routes and cars count.
    std::vector<Vector2> points = p.walls;
    if (points.empty()) {
        points.insert(points.end(), p.waypoints.begin(), p.waypoints.end());
        points.insert(points.end(), p.checkpoints.begin(), p.checkpoints.end());
        for (const CarShape& c : p.cars) points.push_back(c.at);
    }
    // With nothing to fit, a square of 40 metres around the origin is shown.
    float x0 = -20, x1 = 20, z0 = -20, z1 = 20;
    if (!points.empty()) {
        x0 = x1 = points[0].x;
        z0 = z1 = points[0].y;
        for (Vector2 q : points) {
            x0 = std::min(x0, q.x);
            x1 = std::max(x1, q.x);
            z0 = std::min(z0, q.y);
            z1 = std::max(z1, q.y);
        }
    }
    // A margin all round, and room for the corner's text above.
    const float span_x = std::max(x1 - x0, 10.0f), span_z = std::max(z1 - z0, 10.0f);
    // The spans above are at least 10 metres, so a single point or a straight row of points still
    // gives a finite scale.
    const float margin = 0.04f * std::max(span_x, span_z);
    const float text_band = float(text_band_for(height));
    TopDownMapping m;
    m.left = left;
    m.bottom = bottom;
    // The smaller ratio lets both directions fit. An arena of 100 by 60 metres in 540 by 720
    // pixels has a margin of 4, giving 540 / 108 = 5 across and 686 / 68, about 10, upwards, so
    // the scale is 5. The width must be positive and the height greater than the text band, or the
    // scale is not positive.
    m.scale = std::min(float(width) / (span_x + 2 * margin), (float(height) - text_band) / (span_z + 2 * margin));
    // Centred in the area below the text band.
    const float cx = (x0 + x1) / 2, cz = (z0 + z1) / 2;
    m.x0 = cx - float(width) / 2 / m.scale;
    m.z0 = cz - (float(height) - text_band) / 2 / m.scale;
    return m;
}

}  // namespace

TopDownMapping TopDownView::mapping(engine::World& world, int left, int bottom, int width, int height) const {
    return mapping_of(read_level(world), left, bottom, width, height);
}

TopDownMapping TopDownView::paint(engine::World& world, Raster& into, int left, int bottom, int width, int height,
                                  Corner corner) {
    // Only the painting is cut to the raster. The mapping below uses the full area asked for, so
    // an area partly outside is cropped and not squeezed.
    Canvas canvas{into, std::max(0, left), std::max(0, bottom), std::min(into.width(), left + width),
                  std::min(into.height(), bottom + height)};
    for (int y = canvas.bottom; y < canvas.top; ++y)
        canvas.span(y, float(canvas.left), float(canvas.right), colours::Background);
    const LevelPicture p = read_level(world);
    const TopDownMapping m = mapping_of(p, left, bottom, width, height);
    // The area is already cleared here, so nothing of an earlier picture remains; the mapping
    // returned is the one for an empty level.
    if (!level_running(world)) return m;
    const auto px = [&m](Vector2 q) { return m.to_pixel(q.x, q.y); };
    // A quarter of a metre, but never thinner than a pixel: at scale 2 it is 1, at scale 5 it is
    // 1.25.
    const float line_width = std::max(1.0f, 0.25f * m.scale);

    // Kept in pixels because it is used twice: for the floor under everything, and for the walls
    // once the routes are drawn, so that no route covers a wall.
    std::vector<Vector2> loop;
    for (Vector2 q : p.walls) loop.push_back(px(q));
    canvas.polygon(loop, colours::Floor);
    // The modulo joins the last waypoint to the first. A single waypoint is joined to itself,
    // which line turns into a dot.
    for (std::size_t i = 0; i < p.waypoints.size(); ++i) {
        canvas.line(px(p.waypoints[i]), px(p.waypoints[(i + 1) % p.waypoints.size()]), line_width,
                    colours::WaypointRoute);
        canvas.disc(px(p.waypoints[i]), 2 * line_width, colours::WaypointRoute);
    }
    // After its last position the checkpoint starts over: the route is a loop.
    for (std::size_t i = 0; p.checkpoints.size() > 1 && i < p.checkpoints.size(); ++i)
        canvas.line(px(p.checkpoints[i]), px(p.checkpoints[(i + 1) % p.checkpoints.size()]), line_width,
                    colours::CheckpointRoute);
    for (Vector2 q : p.checkpoints) canvas.disc(px(q), 2 * line_width, colours::CheckpointRoute);
    if (p.has_gate)
        canvas.ring(px(p.gate), p.gate_radius * m.scale, std::max(2.0f, 0.5f * m.scale), colours::Checkpoint);
    for (std::size_t i = 0; i < loop.size(); ++i)
        canvas.line(loop[i], loop[(i + 1) % loop.size()], std::max(2.0f, 0.6f * m.scale), colours::Wall);

    for (const CarShape& car : p.cars) {
        canvas.polygon(car_box(car, m, 0, 1), car.colour);
        if (car.nose) canvas.polygon(car_box(car, m, 0.7f, 0.88f), lighter(car.colour));
        if (car.fire > 0) {
            // A large fire on a car 1.9 metres wide at scale 10 has a radius of 8.55 pixels, a
            // small one 5.32. The lower limits keep a fire visible when the scale is small.
            const float r = (car.fire == 2 ? 0.45f : 0.28f) * car.size.x * m.scale;
            canvas.disc(px(car.at), std::max(2.0f, r), colours::Fire);
            canvas.disc(px(car.at), std::max(1.0f, r / 2), colours::FireCore);
        }
    }

    // The band's room is left free by the mapping in either case, so hiding the text does not
    // shift the level.
    if (corner == Corner::Hidden) return m;
    const float text_size = text_size_for(height);
    const int band = text_band_for(height);
    Canvas{into, canvas.left, std::max(canvas.bottom, canvas.top - band), canvas.right, canvas.top}.polygon(
        {{float(canvas.left), float(canvas.top - band)},
         {float(canvas.right), float(canvas.top - band)},
         {float(canvas.right), float(canvas.top)},
         {float(canvas.left), float(canvas.top)}},
        colours::Panel);
    draw_text(into, m_font, canvas.left + int(text_size / 2), canvas.top - int(std::lround(text_size * 1.05f)),
              corner_text(p), text_size, colours::Text);
    return m;
}

Raster TopDownView::render(engine::World& world, int width, int height, TopDownMapping* mapping) {
    Raster picture(width, height, colours::Background);
    const TopDownMapping m = paint(world, picture, 0, 0, width, height);
    if (mapping) *mapping = m;
    return picture;
}

Raster screen_with_level(engine::World& world, engine::ScreenRenderer& renderer, const engine::ShotOptions& options) {
    if (!level_running(world)) return renderer.render(world, options);
    // The interface on a clear screen, then over the level seen from above where the level's 3D
    // view would be.
    engine::ShotOptions clear = options;
    // A transparent background leaves the pixels the interface does not cover see-through, so the
    // level shows there in the final blend.
    clear.background = {0, 0, 0, 0};
    const Raster interface = renderer.render(world, clear);
    // The size comes from the rendered interface and not from the options, so the two pictures
    // match pixel for pixel.
    Raster screen(interface.width(), interface.height(), colours::Background);
    TopDownView view(renderer.font());
    view.paint(world, screen, 0, 0, screen.width(), screen.height(), TopDownView::Corner::Hidden);
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x) screen.blend(x, y, interface.pixel(x, y));
    return screen;
}

}  // namespace runner
