/*
 * Turns the level content into scene objects in two passes. The first, build, creates a root per
 * level with its walls, route and spawn markers, and keeps references to them in m_levels; the
 * second, wire, copies those records into the level manager and the checkpoint found in the scene.
 * build has to run first, because wire reads nothing but m_levels and would hand over no levels.
 */
#include "game/gameplay/level_objects.h"

#include <string>

#include "game/gameplay/game_manager.h"
#include "game/gameplay/gameplay_objects.h"
#include "kit/vehicle/arena_walls.h"
#include "kit/vehicle/ground_plane.h"
#include "kit/vehicle/waypoint_container.h"

namespace gameplay {

namespace {

namespace names = objects;

// A ground pose is flat, so its y becomes the world's z and the height is 0: a pose at (3, 5) puts
// the marker at (3, 0, 5).
engine::GameObject& marker(engine::World& world, const std::string& name, engine::Transform& parent,
                           const GroundPose& pose) {
    engine::GameObject& go = world.create_object(name, &parent);
    go.transform().set_position({pose.at.x, 0, pose.at.y});
    go.transform().set_rotation(kit::vehicle::yaw_rotation(pose.yaw));
    return go;
}

// Searches root by root and takes the first match, or null when there is none. Inactive objects
// count, so a component is found even while its object is switched off.
template <typename T>
T* first_in(const engine::Scene& scene) {
    for (engine::GameObject* root : scene.root_game_objects())
        if (T* found = root->get_component_in_children<T>(engine::IncludeInactive::Yes)) return found;
    return nullptr;
}

}  // namespace

void LevelObjects::build(engine::World& world, engine::GameObject& levels) {
    m_levels.clear();
    for (std::size_t index = 0; index < m_content.levels.size(); ++index) {
        const LevelSpec& data = m_content.levels[index];
        Level out;
        engine::GameObject& root = world.create_object(names::level_root(int(index)), &levels.transform());
        Mission& mission = out.mission;
        mission.Enemy = data.Enemy;
        mission.chasepoint = data.chasepoint;
        mission.matchtime = data.matchtime;
        mission.LevelNo = root;

        kit::vehicle::build_arena_walls(world, data.arena, names::ArenaWalls, &root.transform());

        engine::GameObject& route_object = world.create_object(names::WayPointContainer, &root.transform());
        kit::vehicle::WaypointContainer& route = route_object.add_component<kit::vehicle::WaypointContainer>();
        for (engine::Vector2 p : data.waypoints) route.add({p.x, 0, p.y});
        mission.WayPointContainer = route;

        engine::GameObject& spawns = world.create_object(names::AISpawnPoints, &root.transform());
        // Content order is kept: AISpawnPoints[i] is the marker of rival_spawns[i]. The mission's
        // Enemy is copied from the content, not counted from this list.
        for (std::size_t i = 0; i < data.rival_spawns.size(); ++i)
            mission.AISpawnPoints.emplace_back(
                &marker(world, "AISpawnPoint " + std::to_string(i), spawns.transform(), data.rival_spawns[i])
                     .transform());
        out.player_spawn = &marker(world, names::PlayerSpawnPoint, root.transform(), data.player_spawn).transform();

        engine::GameObject& checkpoints = world.create_object(names::CheckpointRoute, &root.transform());
        for (std::size_t i = 0; i < data.checkpoints.size(); ++i)
            out.checkpoints.spawnpoint.emplace_back(
                &marker(world, "CheckpointPosition " + std::to_string(i), checkpoints.transform(), data.checkpoints[i])
                     .transform());
        m_levels.push_back(std::move(out));
    }
}

// Appends to the lists and does not clear them, so a second call on the same scene would add every
// level again. Missions and player spawn points are pushed in pairs to keep their indices in step.
// The manager and the checkpoint are looked up separately; if one is absent, the other still gets
// its data.
void LevelObjects::wire(const engine::Scene& scene) const {
    if (GameManager* manager = first_in<GameManager>(scene)) {
        for (const Level& level : m_levels) {
            manager->missiondata.push_back(level.mission);
            manager->PlayerSpawnPoint.push_back(level.player_spawn);
        }
    }
    if (CHECKPOINT* checkpoint = first_in<CHECKPOINT>(scene))
        for (const Level& level : m_levels) checkpoint->CheckPointLevelWise.push_back(level.checkpoints);
}

}  // namespace gameplay
