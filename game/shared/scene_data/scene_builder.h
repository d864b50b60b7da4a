#pragma once
// Builds a scene of a scene file into a world, as the scene list's entry for it does while the
// world authors the scene: the objects in the file's order, each with its children first and then
// its components (whose editor set-ups run as they are added), the looks and values, and once the
// whole scene is there the references between objects and the listener bindings. The scene's
// templates are registered with the world, to be built the same way when they are instantiated.
// docs/scenes.md says what a file writes.
//
// A value that cannot be set when the scene is built (an object that a set-up was to make and did
// not) is logged with its file, line and column, and the rest of the scene is built.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "game/shared/scene_data/scene_document.h"

namespace shared::scene_data {

// What makes the children of an object with "generate": the parts of a scene that the content
// lays out rather than the file (the levels of game.json under "Levels").
using Generator = std::function<void(engine::World&, engine::GameObject& parent)>;

struct BuildOptions {
    std::string flavor;  // "channel" or "store": objects "only_in" the other flavour are left out
    std::map<std::string, Generator, std::less<>> generators = {};
};

// Builds the scene `name` of `library` into `scene`, which the world is authoring. False, logged,
// when the library has no such scene.
bool build_scene(engine::World& world, engine::Scene& scene, const std::shared_ptr<const SceneLibrary>& library,
                 const std::string& name, const BuildOptions& options);

// Builds only the object at `path` of the scene `name` ("/MainMenuCanvas/Zelk_TipTimer": an
// object the file makes, by the names it makes it with), with all it holds and whatever the file's
// top-level extends do to it, under `parent` when given, and returns it; for tests that try one
// part of a scene. Values that name objects outside it are logged and left unset. Null, logged,
// when there is no such object.
engine::GameObject* build_scene_object(engine::World& world, const std::shared_ptr<const SceneLibrary>& library,
                                       const std::string& name, const std::string& path,
                                       const BuildOptions& options = {}, engine::Transform* parent = nullptr);

// Makes `root` what the template `name` of the scene `scene` lays out (its children, components
// and values), as a copy of the template is made; for an object the code makes and the file
// dresses (a car template's parts). False, logged, when there is no such template.
bool fill_from_template(engine::World& world, const std::shared_ptr<const SceneLibrary>& library,
                        const std::string& scene, const std::string& name, engine::GameObject& root,
                        const BuildOptions& options = {});

}  // namespace shared::scene_data
