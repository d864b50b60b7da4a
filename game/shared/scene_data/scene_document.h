#pragma once
// A scene file as it is read: every object of the scene in the order it is made, each with its
// rect, transform, components and their values, checked against the classes of scene_classes.h,
// the palette and looks of style.json and the launch's content, and with repeats, includes and
// content values already worked out. Reading a folder of scene files lists every error of every
// file, each with its file, line and column, in one engine::DataFileError. The format is
// docs/scenes.md.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "engine/io/json_document.h"
#include "game/shared/scene_data/scene_classes.h"

namespace shared::scene_data {

// A value as the file gives it, with where it is.
struct PlacedValue {
    const FieldSpec* field = nullptr;
    nlohmann::json value;
    std::string place;  // its key path in its file
};

struct ComponentEntry {
    const ClassSpec* desc = nullptr;
    std::optional<bool> enabled;
    std::vector<PlacedValue> values;
    std::string place;
};

// The look of an object or of its caption: values for its rect and for components it has.
struct LookEntry {
    nlohmann::json rect;  // null when the look leaves it
    std::vector<ComponentEntry> components;
    std::unique_ptr<LookEntry> caption;
};

struct ObjectEntry {
    bool extend = false;     // configures an object that is there already
    std::string name;        // the name to make it with, or the new name of an extended one
    std::string path;        // extend: the object; a top-level made one: the parent ("" for a root)
    std::optional<bool> ui;  // a user-interface object (a rect transform)
    std::optional<bool> active;
    std::optional<std::string> tag;
    std::optional<int> layer;
    std::vector<const LookEntry*> looks;  // in the order the object names them
    nlohmann::json rect;                  // null: left as it is
    nlohmann::json transform;
    std::vector<ComponentEntry> components;
    std::unique_ptr<LookEntry> caption;  // the object's own values for its caption
    std::vector<ObjectEntry> children;
    std::string sibling;   // "", "first" or "last"
    std::string only_in;   // "", "channel" or "store"
    std::string generate;  // the generator that makes its children from the content, or ""
    const engine::JsonDocument* document = nullptr;
    std::string place;
};

struct MaterialEntry {
    std::string name;
    engine::Color color;
};

struct SceneDocument {
    std::string scene;
    std::vector<ObjectEntry> objects;
    std::map<std::string, ObjectEntry, std::less<>> templates;
    std::map<std::string, MaterialEntry, std::less<>> materials;
};

// The palette and the named looks every scene shares (assets/scenes/style.json).
struct Style {
    std::map<std::string, engine::Color, std::less<>> palette;
    std::map<std::string, LookEntry, std::less<>> looks;
};

// Every scene file of a launch, and the style they share.
class SceneLibrary {
public:
    // Reads style.json and every *.json scene of `folders` (parts a scene includes live in
    // parts/ beside it): a scene, a part or the style comes from the first folder that has it.
    // `content` is the launch's content as scene files may name it ({"content":
    // "frontend.vehicles"}). Throws engine::DataFileError listing every error.
    static std::shared_ptr<const SceneLibrary> read(const std::vector<std::filesystem::path>& folders,
                                                    const nlohmann::json& content);

    // The scene `name`, or null when the folder has no file for it.
    const SceneDocument* scene(std::string_view name) const;
    const Style& style() const { return m_style; }
    std::vector<std::string> scene_names() const;
    // The folders it was read from, the first first.
    const std::vector<std::filesystem::path>& folders() const { return m_folders; }

private:
    friend class LibraryReader;
    std::vector<std::filesystem::path> m_folders;
    Style m_style;
    std::map<std::string, SceneDocument, std::less<>> m_scenes;
    // The parsed files, which entries point into for their positions.
    std::vector<std::unique_ptr<engine::JsonDocument>> m_documents;
};

// A colour as files write it: "#rrggbb", "#rrggbbaa" or [r, g, b, a] in 0..1. Nothing for
// anything else.
std::optional<engine::Color> parse_color(const nlohmann::json& value);

// Whether `name` matches `pattern`, where `*` matches any run of characters.
bool name_matches(std::string_view pattern, std::string_view name);

}  // namespace shared::scene_data
