/*
 * Checks how values of the "gameplay" section fit together and adds what it finds to the caller's
 * list, going on after a problem instead of throwing. It works on the raw JSON rather than on
 * GameplayContent, so that each problem can carry its position in the document. The field helpers
 * return null or nullopt for something absent or of the wrong type, and a rule that lacks its
 * input is skipped. For each level the counts are compared first; the arena's walls are tested
 * next, and only a usable arena leads on to the test that spawns, waypoints and checkpoints lie
 * inside it.
 */
#include "game/gameplay/gameplay_content_rules.h"

#include <cmath>
#include <map>
#include <optional>
#include <string>

namespace gameplay {

namespace {

using nlohmann::json;

struct Point {
    double x = 0, z = 0;
};

// Holds references only, so the document and the problem list must outlive it.
// check_gameplay_rules() creates one for the length of a single call.
class Rules {
public:
    Rules(const engine::JsonDocument& doc, std::vector<engine::JsonProblem>& out) : m_doc(doc), m_out(out) {}

    void check() {
        const json* section = field(m_doc.value, "gameplay");
        if (!section) return;
        car_names(*section);
        if (const json* levels = array_field(*section, "levels"))
            for (std::size_t i = 0; i < levels->size(); ++i)
                if ((*levels)[i].is_object()) level((*levels)[i], "gameplay.levels[" + std::to_string(i) + "]");
    }

private:
    static const json* field(const json& object, const char* key) {
        if (!object.is_object()) return nullptr;
        const auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    }
    static const json* array_field(const json& object, const char* key) {
        const json* v = field(object, key);
        return v && v->is_array() ? v : nullptr;
    }
    static std::optional<long long> count_field(const json& object, const char* key) {
        const json* v = field(object, key);
        if (!v || !v->is_number()) return std::nullopt;
        const double d = v->get<double>();
        // A whole number written as 3.0 counts as 3, while 2.5, -1 and 2e9 give no count. The
        // upper limit also keeps the cast below within range.
        if (d != std::floor(d) || d < 0 || d > 1e9) return std::nullopt;
        return static_cast<long long>(d);
    }
    static std::optional<Point> point(const json& v) {
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return std::nullopt;
        return Point{v[0].get<double>(), v[1].get<double>()};
    }
    static std::optional<Point> pose_point(const json& v) {
        const json* at = field(v, "at");
        return at ? point(*at) : std::nullopt;
    }

    // The path is both shown in messages and looked up in the document for the position, so it has
    // to follow the real nesting, as in gameplay.levels[2].arena[0].
    void problem(const std::string& path, const std::string& message) {
        m_out.push_back({path, m_doc.position_of(path), message});
    }

    void car_names(const json& section) {
        // One map serves both lists, so a rival car may not reuse the name of a player car either.
        std::map<std::string, std::string> first;  // name -> path of the car that has it first
        for (const char* list : {"player_cars", "rival_cars"}) {
            const json* cars = array_field(section, list);
            if (!cars) continue;
            for (std::size_t i = 0; i < cars->size(); ++i) {
                const json* name = field((*cars)[i], "name");
                if (!name || !name->is_string()) continue;
                const std::string path = "gameplay." + std::string(list) + "[" + std::to_string(i) + "].name";
                // emplace leaves an existing entry alone, so later duplicates are all reported
                // against the first owner. If player_cars holds A, B, A and rival_cars starts with
                // A, the problems are at player_cars[2].name and rival_cars[0].name, both pointing
                // to player_cars[0].name.
                const auto [it, fresh] = first.emplace(name->get<std::string>(), path);
                if (!fresh)
                    problem(path, "\"" + path + "\" is \"" + it->first + "\", the name of \"" + it->second +
                                      "\" too: each car template needs a name of its own");
            }
        }
    }

    void level(const json& level, const std::string& at) {
        const json* spawns = array_field(level, "rival_spawns");
        const std::size_t spawn_count = spawns ? spawns->size() : 0;
        const std::optional<long long> enemy = count_field(level, "Enemy");
        // A missing spawn list counts as 0 spawns, so Enemy 1 without the list is reported, and so
        // is Enemy 3 with two spawns. More spawns than rivals is fine.
        if (enemy && std::size_t(*enemy) > spawn_count)
            problem(at + ".Enemy", "\"" + at + ".Enemy\" is " + std::to_string(*enemy) + ", expected at most " +
                                       std::to_string(spawn_count) +
                                       ": each rival starts on a rival spawn of its own, " + "and the level has " +
                                       std::to_string(spawn_count));
        const json* waypoints = array_field(level, "waypoints");
        // One point gives no stretch to drive along, hence two. A level with no rivals needs no
        // route at all.
        if (enemy && *enemy > 0 && (!waypoints || waypoints->size() < 2))
            problem(at + ".waypoints", "\"" + at + ".waypoints\" has " +
                                           std::to_string(waypoints ? waypoints->size() : 0) +
                                           " points, expected 2 or more: the level's rivals drive this route");
        // Only an empty or missing list is a problem: the number asked for is not compared with
        // the list's length, so chasepoint 5 with a single checkpoint passes.
        const json* checkpoints = array_field(level, "checkpoints");
        if (const std::optional<long long> chase = count_field(level, "chasepoint");
            chase && *chase > 0 && (!checkpoints || checkpoints->empty()))
            problem(at + ".checkpoints", "\"" + at +
                                             ".checkpoints\" is empty, expected 1 or more: the level asks for " +
                                             std::to_string(*chase) + " checkpoints");

        // The rules above do not depend on the arena and have already run by now; those below have
        // nothing to measure against without it.
        const std::optional<std::vector<Point>> arena = walls(level, at);
        if (!arena) return;
        const auto inside_check = [&](std::optional<Point> p, const std::string& path, const char* what) {
            if (p && !inside(*p, *arena))
                problem(path, "\"" + path + "\" is (" + number(p->x) + ", " + number(p->z) +
                                  "), outside the arena: " + what + " inside its walls");
        };
        if (const json* player = field(level, "player_spawn"))
            inside_check(pose_point(*player), at + ".player_spawn.at", "the player's car starts");
        for (std::size_t i = 0; spawns && i < spawns->size(); ++i)
            inside_check(pose_point((*spawns)[i]), at + ".rival_spawns[" + std::to_string(i) + "].at",
                         "a rival starts");
        for (std::size_t i = 0; waypoints && i < waypoints->size(); ++i)
            inside_check(point((*waypoints)[i]), at + ".waypoints[" + std::to_string(i) + "]",
                         "the rivals' route runs");
        for (std::size_t i = 0; checkpoints && i < checkpoints->size(); ++i)
            inside_check(pose_point((*checkpoints)[i]), at + ".checkpoints[" + std::to_string(i) + "].at",
                         "the checkpoint stands");
    }

    // The arena's corners when the kit can build walls on them; the problems otherwise.
    std::optional<std::vector<Point>> walls(const json& level, const std::string& at) {
        const json* corners = array_field(level, "arena");
        // Three corners are the fewest that enclose an area. Outside these limits the level's
        // positions are not tested.
        if (!corners || corners->size() < 3 || corners->size() > kMaxArenaCorners) return std::nullopt;
        std::vector<Point> loop;
        for (const json& c : *corners) {
            const std::optional<Point> p = point(c);
            if (!p) return std::nullopt;
            loop.push_back(*p);
        }
        const std::string path = at + ".arena";
        const std::size_t n = loop.size();
        bool ok = true;
        for (std::size_t i = 0; i < n; ++i) {
            // The modulo closes the loop: with four corners, i = 3 pairs corner 3 with corner 0.
            // The problem below is put on the second corner of the pair, so for the closing wall
            // it lands on corner 0.
            const Point a = loop[i], b = loop[(i + 1) % n];
            if (std::hypot(a.x - b.x, a.z - b.z) <= 0.01) {
                const std::string corner = path + "[" + std::to_string((i + 1) % n) + "]";
                problem(corner, "\"" + corner + "\" is within 1 cm of the corner before it: the walls need corners " +
                                    "farther apart");
                ok = false;
            }
        }
        // Skipped when two corners nearly coincide: if corners 1 and 2 are the same point, the
        // walls from corners 0 and 2 touch there and would be reported as crossing as well.
        // Starting at i + 2 leaves out the next wall, which shares a corner by design. With four
        // corners, only the pairs 0-2 and 1-3 are compared.
        for (std::size_t i = 0; ok && i < n; ++i)
            for (std::size_t j = i + 2; j < n; ++j) {
                if (i == 0 && j == n - 1) continue;  // neighbours through the loop's closing wall
                if (!crosses(loop[i], loop[(i + 1) % n], loop[j], loop[(j + 1) % n])) continue;
                problem(path, "\"" + path + "\" crosses itself: the wall from corner " + std::to_string(i) + " meets " +
                                  "the wall from corner " + std::to_string(j));
                // One crossing is enough to make the arena unusable, so the search ends at the
                // first.
                return std::nullopt;
            }
        if (!ok) return std::nullopt;
        return loop;
    }

    // Twice the signed area of the triangle o, a, b: its sign tells on which side of the line o-a
    // the point b lies, and 0 means all three are in line. For o (0, 0) and a (1, 0), b (0, 1)
    // gives 1 and b (2, 0) gives 0.
    static double cross(Point o, Point a, Point b) { return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x); }
    // Tests only the bounding box, so callers must first know that p is in line with a and b.
    // Alone it would accept (1, 0) for the segment from (0, 0) to (2, 2).
    static bool on_segment(Point p, Point a, Point b) {
        return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.z, b.z) <= p.z &&
               p.z <= std::max(a.z, b.z);
    }
    // Whether the segments a-b and c-d meet (touching counts).
    static bool crosses(Point a, Point b, Point c, Point d) {
        // Each pair of values tells on which sides of one segment the ends of the other lie; the
        // segments cross when both pairs differ in sign. For (0, 0)-(2, 2) and (0, 2)-(2, 0) they
        // are -4, 4 and 4, -4, so they meet.
        const double d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
        if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
        // A zero means an end lies on the other segment's line, and on_segment() then decides
        // whether it touches the segment itself. This covers walls that meet in a T or overlap in
        // one line.
        return (d1 == 0 && on_segment(a, c, d)) || (d2 == 0 && on_segment(b, c, d)) ||
               (d3 == 0 && on_segment(c, a, b)) || (d4 == 0 && on_segment(d, a, b));
    }
    // Even-odd rule; a point on a wall counts as outside.
    static bool inside(Point p, const std::vector<Point>& loop) {
        bool in = false;
        // j trails i by one and starts at the last corner, so the closing wall is included.
        for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
            const Point a = loop[i], b = loop[j];
            if (cross(a, b, p) == 0 && on_segment(p, a, b)) return false;
            // Counts the walls met going from p towards +x. The first test takes only walls with
            // ends on different sides of p.z, which rules out a division by zero for walls of
            // constant z and counts a shared corner once. In a square from (0, 0) to (10, 10), the
            // point (5, 5) meets only the wall at x = 10, so it is inside; (15, 5) meets none.
            if ((a.z > p.z) != (b.z > p.z) && p.x < (b.x - a.x) * (p.z - a.z) / (b.z - a.z) + a.x) in = !in;
        }
        return in;
    }
    static std::string number(double v) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g", v);
        return buffer;
    }

    const engine::JsonDocument& m_doc;
    std::vector<engine::JsonProblem>& m_out;
};

}  // namespace

void check_gameplay_rules(const engine::JsonDocument& document, std::vector<engine::JsonProblem>& problems) {
    Rules(document, problems).check();
}

}  // namespace gameplay
