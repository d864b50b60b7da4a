#pragma once
// The build's scene files: every class a scene may name, registered once per process, and the
// scenes of a launch's assets folder read with the content they name (docs/scenes.md).

#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

#include "game/shared/scene_data/scene_document.h"

namespace game {

struct Content;

// Registers the engine's, the kits' and every subsystem's scene classes, once a process (calling
// again does nothing).
void register_scene_classes();

// The launch's content as scene files name it: {"framework": {...}, "frontend": {"vehicles":
// [...]}, ...}, each value as the launch read it (null where game.json leaves it out).
nlohmann::json scene_content(const Content& content);

// The scenes of `assets_folder`/scenes, and the build's own for each scene (and the style, and
// each part) that folder has no file for. Throws engine::DataFileError listing every error, and
// when a scene of the build has no file at all. The last library read is handed out again while
// the files, the content they name and the registered classes stay the same.
std::shared_ptr<const shared::scene_data::SceneLibrary> read_scene_files(const std::filesystem::path& assets_folder,
                                                                         const Content& content);

}  // namespace game
