/*
 * Reads scene files in JSON from a list of folders into a SceneLibrary, or throws one error
 * holding the complaints gathered on the way. SceneLibrary::read hands the work to a
 * LibraryReader, which takes style.json first, because objects look up colours and looks in it,
 * and then the scenes. Reading an object builds its entry and also a node in a tree of names, and
 * queues its component values for checking. Once a scene's tree is whole, the queue runs against
 * it through NodeCheck, so a value may name an object written further down. Entries and messages
 * point into the parsed documents, which the library owns.
 */
#include "game/shared/scene_data/scene_document.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "engine/core/behaviour_classes.h"
#include "engine/core/similar_names.h"
#include "engine/io/json_fields.h"
#include "game/shared/scene_data/split.h"

namespace shared::scene_data {

namespace fs = std::filesystem;

// Takes four numbers from 0 to 1 or a hex string, and gives nullopt for anything else. An array of
// three numbers is refused: alpha may be left out in the string form alone. Palette names are
// unknown here, so callers that allow them look in the palette before calling this.
std::optional<engine::Color> parse_color(const nlohmann::json& value) {
    if (value.is_array() && value.size() == 4) {
        float c[4];
        for (std::size_t i = 0; i < 4; ++i) {
            if (!value[i].is_number()) return std::nullopt;
            c[i] = value[i].get<float>();
            // The test is written as "not inside the range" so that a NaN, for which both
            // comparisons are false, is refused as well.
            if (!(c[i] >= 0 && c[i] <= 1)) return std::nullopt;
        }
        return engine::Color{c[0], c[1], c[2], c[3]};
    }
    if (!value.is_string()) return std::nullopt;
    const std::string text = value.get<std::string>();
    // The checks on length come first, so the loop below can read two digits after each step
    // without passing the end of the string.
    if (text.empty() || text[0] != '#' || (text.size() != 7 && text.size() != 9)) return std::nullopt;
    // The last byte starts at 255, so a colour written without alpha comes out opaque.
    int bytes[4] = {0, 0, 0, 255};
    // Each round reads the two digits after position i. "#ff8000" has 7 characters, so i takes 0,
    // 2 and 4 and gives 255, 128 and 0; with 9 characters i also takes 6 and overwrites the alpha.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        int v = 0;
        for (std::size_t k = 1; k <= 2; ++k) {
            const char ch = text[i + k];
            int d;
            if (ch >= '0' && ch <= '9')
                d = ch - '0';
            else if (ch >= 'a' && ch <= 'f')
                d = ch - 'a' + 10;
            else if (ch >= 'A' && ch <= 'F')
                d = ch - 'A' + 10;
            else
                return std::nullopt;
            // The first digit ends up worth sixteen times the second: "80" gives 8, then 8 * 16 +
            // 0 = 128.
            v = v * 16 + d;
        }
        bytes[i / 2] = v;
    }
    return engine::Color{float(bytes[0]) / 255.0f, float(bytes[1]) / 255.0f, float(bytes[2]) / 255.0f,
                         float(bytes[3]) / 255.0f};
}

bool name_matches(std::string_view pattern, std::string_view name) {
    // Greedy-free wildcard match: '*' any run, everything else literal.
    std::size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
    // Only the last '*' seen is remembered, which is enough: a later star can take over whatever
    // an earlier one might have swallowed. That keeps the match free of recursion.
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            // The star first stands for an empty run; mark is where the text after it is tried
            // next.
            star = p++;
            mark = n;
        } else if (p < pattern.size() && pattern[p] == name[n]) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            // On a mismatch the star swallows one more character and the rest of the pattern
            // starts again. "a*c" against "abcc" fails at 'b', matches the first 'c', finds the
            // pattern used up with a character left, and comes back here once more to match the
            // last 'c'.
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // Stars left at the end match an empty run; any other character left over means the name was
    // too short. An empty pattern therefore matches just the empty name.
    return p == pattern.size();
}

// Gives null for an unknown name. The pointer leads into the library's own map, so a caller must
// keep the library alive while using it.
const SceneDocument* SceneLibrary::scene(std::string_view name) const {
    const auto it = m_scenes.find(name);
    return it == m_scenes.end() ? nullptr : &it->second;
}

std::vector<std::string> SceneLibrary::scene_names() const {
    std::vector<std::string> out;
    for (const auto& [name, scene] : m_scenes) out.push_back(name);
    return out;
}

// ---- reading ------------------------------------------------------------------------------------

namespace {

// The objects a file makes, as names in a tree, for checking paths before anything is built.
struct DryNode {
    std::string name;
    // Null marks the root of a tree; run_checks climbs these links to find which tree a node
    // belongs to.
    DryNode* parent = nullptr;
    // Held by pointer so that a node keeps its address when a sibling is added: queued checks,
    // parent links and callers up the stack hold raw pointers to nodes.
    std::vector<std::unique_ptr<DryNode>> children;
    // The classes of the components written on the object itself; check_binding searches them for
    // the method that a call names.
    std::vector<const ClassSpec*> classes;
    bool makes_objects = false;  // a set-up on it makes objects the file may extend
};

std::vector<std::string> split_path(std::string_view path) { return split_at(path, '/'); }

// Every node `path` reaches from `base` (a leading "/" starts at `root`), in tree order.
void dry_resolve(DryNode& root, DryNode& base, std::string_view path, std::vector<DryNode*>& out) {
    std::vector<std::string> parts = split_path(path);
    std::vector<DryNode*> at;
    std::size_t first = 0;
    // Part 0 of a path with a leading '/' is taken as the empty text before the slash, so the walk
    // starts at part 1.
    if (!path.empty() && path[0] == '/') {
        at.push_back(&root);
        first = 1;
    } else {
        at.push_back(&base);
    }
    for (std::size_t i = first; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        std::vector<DryNode*> next;
        for (DryNode* node : at) {
            // An empty part stays where it is, so "/" reaches the root, and a doubled or trailing
            // slash changes nothing.
            if (part == "." || part.empty()) {
                next.push_back(node);
            } else if (part == "..") {
                // Going up from the root stays at the root instead of failing.
                next.push_back(node->parent ? node->parent : &root);
            } else {
                for (const auto& child : node->children)
                    if (name_matches(part, child->name)) next.push_back(child.get());
            }
        }
        at = std::move(next);
        if (at.empty()) break;
    }
    // Replaces what was in `out`; nothing is added to earlier results.
    out = std::move(at);
}

std::vector<std::string> child_names(const DryNode& node) {
    std::vector<std::string> out;
    for (const auto& c : node.children) out.push_back(c->name);
    return out;
}

// Why `path` reaches nothing from `base`: the first name that is not there, with a guess.
std::string explain_missing(DryNode& root, DryNode& base, const std::string& path) {
    // Walks the path just as dry_resolve does, so the two must treat ".", "..", empty parts and
    // wildcards alike; otherwise the message could blame a part that the real walk had passed.
    // Call it once dry_resolve has come back empty.
    std::vector<std::string> parts = split_path(path);
    std::string walked = path.empty() || path[0] != '/' ? "" : "/";
    std::vector<DryNode*> at;
    std::size_t first = 0;
    if (!path.empty() && path[0] == '/') {
        at.push_back(&root);
        first = 1;
    } else {
        at.push_back(&base);
    }
    for (std::size_t i = first; i < parts.size(); ++i) {
        std::vector<DryNode*> next;
        // Keeps the path up to but not including this part, for the words "is not under". It is
        // empty or "/" at the first part, and the message then leaves those words out.
        std::string before = walked;
        walked += (walked.empty() || walked == "/" ? "" : "/") + parts[i];
        for (DryNode* node : at) {
            if (parts[i] == "." || parts[i].empty())
                next.push_back(node);
            else if (parts[i] == "..")
                next.push_back(node->parent ? node->parent : &root);
            else
                for (const auto& child : node->children)
                    if (name_matches(parts[i], child->name)) next.push_back(child.get());
        }
        if (next.empty()) {
            // The guess is taken from the children of every node reached before the failing part.
            // For "Panel/Titel" with a child "Title" under "Panel", the message says that "Titel"
            // is not under "Panel" and can offer "Title".
            std::vector<std::string> known;
            for (DryNode* node : at)
                for (const std::string& n : child_names(*node)) known.push_back(n);
            std::string message = "\"" + path + "\" names no object here";
            if (!before.empty() && before != "/") message += ": \"" + parts[i] + "\" is not under \"" + before + "\"";
            if (std::string guess = engine::closest_name(parts[i], known); !guess.empty())
                message += "; did you mean \"" + guess + "\"?";
            return message;
        }
        at = std::move(next);
    }
    // Reached when no part failed, so there is no single name to point at.
    return "\"" + path + "\" names no object here";
}

// The keys read_object understands. A new key needs its place here as well as in the code that
// reads it, or files using it are reported as wrong; the same holds for the sets below and their
// readers.
const std::set<std::string, std::less<>> kObjectKeys = {
    "name",       "ui",       "active",  "tag",     "layer",   "style",  "rect",   "transform",
    "components", "children", "caption", "sibling", "only_in", "parent", "extend", "generate"};
const std::set<std::string, std::less<>> kRectKeys = {"anchor", "anchor_min", "anchor_max",     "pivot", "position",
                                                      "size",   "stretch",    "local_position", "scale", "rotation"};
const std::set<std::string, std::less<>> kTransformKeys = {"position", "rotation", "local_position", "local_rotation",
                                                           "scale"};
const std::set<std::string, std::less<>> kLookKeys = {"rect", "components", "caption"};

std::vector<std::string> names_of(const std::set<std::string, std::less<>>& keys) { return {keys.begin(), keys.end()}; }

// A place of a file for messages.
struct Where {
    // Not owned: the document sits in the library's m_documents, which outlives the reader and its
    // queued checks.
    const engine::JsonDocument* document;
    // A path inside the document in the form "objects[2].components[0].type"; it is empty for the
    // top of the file. JsonDocument::where takes it to say where a complaint belongs.
    std::string place;
    Where at(std::string_view key) const {
        return {document, place.empty() ? std::string(key) : place + "." + std::string(key)};
    }
    Where at(std::size_t index) const { return {document, place + "[" + std::to_string(index) + "]"}; }
};

// Checks values against one node of the dry tree.
class NodeCheck final : public CheckContext {
public:
    // `root` must be the top of the tree that holds `node`, because a path with a leading '/'
    // starts there. `scene` is null while style.json is being checked.
    NodeCheck(const Style& style, const SceneDocument* scene, DryNode& root, DryNode& node)
        : m_style(style), m_scene(scene), m_root(root), m_node(node) {}

    // The palette is asked before the literal forms, in the same order as parse_color_in. An empty
    // result means that the value is fine, as in the other checks of this class.
    std::string check_color(const nlohmann::json& value) const override {
        if (value.is_object()) {
            if (value.size() != 2 || !value.contains("color") || !value.contains("shade") ||
                !value["shade"].is_number())
                return "is not a colour, nor {\"color\": COLOUR, \"shade\": FACTOR}";
            // The inner colour goes through the whole check again, so it may be a palette name, a
            // literal or another shaded colour.
            return check_color(value["color"]);
        }
        if (value.is_string() && m_style.palette.count(value.get<std::string>())) return {};
        if (parse_color(value)) return {};
        // A string without a leading '#' is treated as a mistyped palette name and gets a guess; a
        // bad hex string falls through to the message listing the accepted forms.
        if (value.is_string() && !value.get<std::string>().empty() && value.get<std::string>()[0] != '#') {
            std::vector<std::string> known;
            for (const auto& [name, c] : m_style.palette) known.push_back(name);
            std::string message = "\"" + value.get<std::string>() + "\" is no colour of the palette";
            if (std::string guess = engine::closest_name(value.get<std::string>(), known); !guess.empty())
                message += "; did you mean \"" + guess + "\"?";
            return message;
        }
        return "is not a colour (a palette name, \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a] from 0 to 1)";
    }
    // `list` says that the field takes any number of objects. A single-object field must reach
    // something, and a wildcard in its path must narrow down to one match.
    std::string check_path(const std::string& path, bool list) const override {
        std::vector<DryNode*> found;
        dry_resolve(m_root, m_node, path, found);
        if (found.empty() && list) {
            // A list may be empty (no vehicles in the content): then what comes before the first
            // wildcard must be there.
            const std::size_t star = path.find('*');
            const std::size_t cut = star == std::string::npos ? std::string::npos : path.rfind('/', star);
            if (star != std::string::npos) {
                // The wildcard is in the first part, so nothing comes before it that could be
                // missing.
                if (cut == std::string::npos || cut == 0) return {};
                std::vector<DryNode*> prefix;
                dry_resolve(m_root, m_node, path.substr(0, cut), prefix);
                if (!prefix.empty()) return {};
            }
        }
        if (found.empty()) return explain_missing(m_root, m_node, path);
        // Several matches are refused only when the path has a wildcard. Siblings sharing a plain
        // name pass, and check_binding then goes by the first of them.
        if (!list && path.find('*') != std::string::npos && found.size() > 1)
            return "\"" + path + "\" matches " + std::to_string(found.size()) + " objects, where one is wanted";
        return {};
    }
    std::string check_material(const nlohmann::json& value) const override {
        if (value.is_string()) {
            // Names are looked up in the scene being read. While style.json is checked there is no
            // scene, so a look has to write its material out as an object with "name" and "color".
            if (m_scene && m_scene->materials.count(value.get<std::string>())) return {};
            return "\"" + value.get<std::string>() + "\" is no material of this scene's \"materials\"";
        }
        if (value.is_object() && value.size() == 2 && value.contains("name") && value["name"].is_string() &&
            value.contains("color"))
            return check_color(value["color"]);
        return "is not a material (a name of the scene's \"materials\", or {\"name\", \"color\"})";
    }
    std::string check_bindings(const nlohmann::json& value) const override {
        if (!value.is_array()) return "is not a list of calls";
        // Stops at the first bad call; calls are numbered from 0 in the message.
        for (std::size_t i = 0; i < value.size(); ++i)
            if (std::string why = check_binding(value[i]); !why.empty())
                return "call " + std::to_string(i) + ": " + why;
        return {};
    }

private:
    // Checks one call in three steps: its keys, its arguments, and then whether the class or
    // target has an operation of that name taking that many arguments. The argument types are not
    // compared with the operation's parameters.
    std::string check_binding(const nlohmann::json& call) const {
        static const std::vector<std::string> keys = {"target", "class", "component", "method", "args"};
        if (!call.is_object()) return "is not an object {\"target\" or \"class\", \"method\", \"args\"}";
        for (const auto& [key, v] : call.items())
            if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
                std::string message = "\"" + key + "\" is not a key of a call";
                if (std::string guess = engine::closest_name(key, keys); !guess.empty())
                    message += "; did you mean \"" + guess + "\"?";
                return message;
            }
        if (!call.contains("method") || !call["method"].is_string()) return "has no \"method\"";
        const std::string method = call["method"].get<std::string>();
        std::size_t arguments = 0;
        if (call.contains("args")) {
            if (!call["args"].is_array()) return "\"args\" is not an array";
            arguments = call["args"].size();
            for (const auto& a : call["args"]) {
                if (a.is_object()) {
                    // An object as argument stands for a scene object, so its path must reach one,
                    // by the same rule as a single-object field.
                    if (a.size() != 1 || !a.contains("object") || !a["object"].is_string())
                        return "an argument that is an object is {\"object\": PATH}";
                    if (std::string why = check_path(a["object"].get<std::string>(), false); !why.empty()) return why;
                } else if (a.is_array() || a.is_null()) {
                    return "an argument is a number, a string, true, false or {\"object\": PATH}";
                }
            }
        }
        std::vector<const engine::MethodTable*> tables;
        std::vector<std::string> class_names;
        if (call.contains("class")) {
            if (call.contains("target")) return "has both \"target\" and \"class\"";
            if (!call["class"].is_string()) return "\"class\" is not a string";
            const std::string name = call["class"].get<std::string>();
            // Behaviour classes are asked first, then the classes that scenes can use, provided
            // they list methods.
            const engine::MethodTable* table = engine::find_behaviour_class(name);
            if (!table)
                if (const ClassSpec* desc = scene_classes().find(name); desc && desc->methods) table = desc->methods();
            if (!table) return "\"" + name + "\" is no class whose operations a scene may call";
            tables.push_back(table);
        } else {
            if (!call.contains("target") || !call["target"].is_string()) return "has no \"target\" or \"class\"";
            const std::string target = call["target"].get<std::string>();
            if (std::string why = check_path(target, false); !why.empty()) return why;
            // SetActive belongs to the object itself and not to a component, so it is settled
            // before the components are searched and needs just its one argument.
            if (method == "SetActive") return arguments == 1 ? std::string() : "SetActive takes one argument";
            std::vector<DryNode*> found;
            dry_resolve(m_root, m_node, target, found);
            std::string component;
            if (call.contains("component")) {
                if (!call["component"].is_string()) return "\"component\" is not a string";
                component = call["component"].get<std::string>();
            }
            // front() has an element here: check_path above has already refused a target that
            // reaches nothing.
            for (const ClassSpec* desc : found.front()->classes) {
                // Without "component" every class on the object is a candidate, and one with a
                // fitting operation is enough.
                if (!component.empty() && desc->name != component) continue;
                if (!desc->methods) continue;
                if (const engine::MethodTable* table = desc->methods()) {
                    tables.push_back(table);
                    class_names.push_back(desc->name);
                }
            }
            if (tables.empty() && !component.empty())
                return "\"" + target + "\" has no " + component + " with operations";
            if (tables.empty()) return "\"" + target + "\" has no behaviour with operations";
        }
        std::vector<std::string> known;
        for (const engine::MethodTable* table : tables) {
            // Operations can share a name and differ in their number of parameters, so each one of
            // that name is tried before the call is refused.
            for (const engine::MethodTable::Entry* e : table->operations(method))
                if (e->parameters.size() == arguments) return {};
            for (const auto& e : table->entries()) known.push_back(e.name);
        }
        std::string message = "no operation \"" + method + "\" of " + std::to_string(arguments) + " argument" +
                              (arguments == 1 ? "" : "s") + " on the target";
        // A name that exists but takes another number of arguments would be guessed as itself, and
        // such a guess is left out.
        if (std::string guess = engine::closest_name(method, known); !guess.empty() && guess != method)
            message += "; did you mean \"" + guess + "\"?";
        return message;
    }

    const Style& m_style;
    const SceneDocument* m_scene;
    DryNode& m_root;
    DryNode& m_node;
};

// A value check waiting for the whole tree.
struct PendingCheck {
    // Points into a tree that must still stand when run_checks works through the queue.
    DryNode* node;
    const FieldSpec* field;
    // A copy, so the check does not depend on the entry, which is moved into its parent's list
    // after queueing.
    nlohmann::json value;
    Where where;
};

}  // namespace

// Fills one SceneLibrary, which grants it access to its members. Problems are recorded and reading
// goes on where it can, so one run reports many of them. The reader is used once and thrown away;
// what the library keeps must not point into it.
class LibraryReader {
public:
    LibraryReader(SceneLibrary& library, const nlohmann::json& content) : m_library(library), m_content(content) {}

    void read(const std::vector<fs::path>& folders) {
        // Stored before anything is read, because part() searches these folders.
        m_library.m_folders = folders;
        // The first folder that has a style.json supplies the whole style; styles of later folders
        // are not merged in.
        for (const fs::path& folder : folders)
            if (fs::exists(folder / "style.json")) {
                read_style(folder / "style.json");
                break;
            }
        // File stems already taken. A scene in an earlier folder hides the file of the same name
        // in later ones, and does so even if it turns out to be broken. The hidden file is then
        // read only through "extends".
        std::set<std::string> seen;
        for (const fs::path& folder : folders) {
            if (!fs::is_directory(folder)) continue;
            std::vector<fs::path> files;
            std::error_code ec;
            for (const auto& entry : fs::directory_iterator(folder, ec))
                if (entry.is_regular_file() && entry.path().extension() == ".json" &&
                    entry.path().filename() != "style.json" && entry.path().stem().extension() != ".schema")
                    files.push_back(entry.path());
            if (ec) m_errors.push_back(folder.string() + ": cannot be read: " + ec.message());
            // Directory iteration has no set order; sorting gives the same reading order, and so
            // the same order of messages, on each run.
            std::sort(files.begin(), files.end());
            // With folders A, B and C, a file of A gets B and C here, and a file of C gets an
            // empty list.
            const std::vector<fs::path> later(std::find(folders.begin(), folders.end(), folder) + 1, folders.end());
            for (const fs::path& file : files)
                if (seen.insert(file.stem().string()).second) read_scene(file, later);
        }
        // Thrown after all files are done, with one complaint to a line. SceneLibrary::read then
        // drops the half-filled library, so values stored in spite of a complaint do not reach a
        // caller.
        if (!m_errors.empty()) {
            std::string all;
            for (const std::string& e : m_errors) all += (all.empty() ? "" : "\n") + e;
            throw engine::DataFileError(all);
        }
    }

private:
    // Gives the parsed document, or null once the reason has been recorded, so callers need only
    // return on null.
    const engine::JsonDocument* open(const fs::path& file) {
        // Binary mode leaves line endings as they are in the file, so positions in the text are
        // those of the file.
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            m_errors.push_back(file.string() + ": cannot be read");
            return nullptr;
        }
        std::stringstream text;
        text << in.rdbuf();
        try {
            // Each document is held by its own pointer, so its address stays the same when later
            // ones are added; Where and the object entries keep that address.
            m_library.m_documents.push_back(
                std::make_unique<engine::JsonDocument>(engine::parse_json_document(text.str(), file.string())));
        } catch (const engine::JsonSyntaxError& e) {
            m_errors.push_back(e.what());
            return nullptr;
        }
        return m_library.m_documents.back().get();
    }

    // Records the complaint and returns. A caller that cannot go on must return by itself, which
    // is why many lines here read "return error(...)".
    void error(const Where& where, const std::string& message) {
        m_errors.push_back(where.document->where(where.place) + ": " + message);
    }
    void unknown_key(const Where& where, const std::string& key, const std::vector<std::string>& known,
                     const char* what) {
        std::string message = "\"" + key + "\" is not a key of " + what;
        if (std::string guess = engine::closest_name(key, known); !guess.empty())
            message += "; did you mean \"" + guess + "\"?";
        error(where, message);
    }

    // ---- style.json ----

    void read_style(const fs::path& file) {
        // Runs before any scene is read and changes m_style for the last time, as object entries
        // keep pointers to its looks.
        const engine::JsonDocument* doc = open(file);
        if (!doc) return;
        const Where top{doc, ""};
        const nlohmann::json& v = doc->value;
        if (!v.is_object()) return error(top, "is not an object {\"palette\", \"looks\"}");
        for (const auto& [key, value] : v.items())
            if (key != "palette" && key != "looks" && key != "$schema")
                unknown_key(top.at(key), key, {"palette", "looks"}, "style.json");
        if (v.contains("palette")) {
            if (!v["palette"].is_object()) return error(top.at("palette"), "is not an object of colours");
            for (const auto& [name, value] : v["palette"].items()) {
                if (auto c = parse_color(value))
                    m_library.m_style.palette[name] = *c;
                else
                    error(top.at("palette").at(name), "is not a colour (\"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a])");
            }
        }
        if (v.contains("looks")) {
            if (!v["looks"].is_object()) return error(top.at("looks"), "is not an object of looks");
            for (const auto& [name, value] : v["looks"].items())
                m_library.m_style.looks[name] = read_look(value, top.at("looks").at(name));
            // A look's values are checked here, where no object is around them.
            DryNode nowhere;
            // The queue gets the address of `nowhere`, so run_checks must empty it before this
            // block ends. The node has no children and there is no scene, so a look cannot name
            // another object or a scene's material.
            for (const auto& [name, look] : m_library.m_style.looks) queue_look_checks(nowhere, look, doc);
            run_checks();
        }
    }

    // Also reads an object's own "caption", which has the same form. A caption may hold a caption
    // in turn, and each level is read by the same function.
    LookEntry read_look(const nlohmann::json& v, const Where& where) {
        LookEntry look;
        if (!v.is_object()) {
            error(where, "is not a look {\"rect\", \"components\", \"caption\"}");
            return look;
        }
        for (const auto& [key, value] : v.items()) {
            if (!kLookKeys.count(key)) unknown_key(where.at(key), key, names_of(kLookKeys), "a look");
        }
        if (v.contains("rect")) {
            check_rect(v["rect"], where.at("rect"));
            // Kept even if check_rect complained; the recorded complaint already makes read()
            // throw at the end.
            look.rect = v["rect"];
        }
        if (v.contains("components")) look.components = read_components(v["components"], where.at("components"));
        if (v.contains("caption"))
            look.caption = std::make_unique<LookEntry>(read_look(v["caption"], where.at("caption")));
        return look;
    }

    // ---- scene files ----

    // The scene of `file`; `later` are the folders after the file's, where the scene an
    // "extends" file adds to is found.
    void read_scene(const fs::path& file, const std::vector<fs::path>& later) {
        const engine::JsonDocument* doc = open(file);
        if (!doc) return;
        const Where top{doc, ""};
        const nlohmann::json& v = doc->value;
        if (!v.is_object()) return error(top, "is not a scene object {\"scene\", \"objects\"}");
        if (!v.contains("scene") || !v["scene"].is_string()) return error(top, "has no \"scene\" name");
        const std::string name = v["scene"].get<std::string>();
        // A wrong name is reported but the scene is still read, so its other mistakes show up in
        // the same run.
        if (file.stem() != name)
            error(top.at("scene"), "is \"" + name + "\", but the file is named " + file.filename().string());
        // Can happen when a file carries the name of another scene, since `seen` in read()
        // compares file names and not scene names.
        if (m_library.m_scenes.count(name)) return error(top.at("scene"), "\"" + name + "\" is in two files");
        SceneDocument& scene = m_library.m_scenes[name];
        scene.scene = name;
        m_scene = &scene;
        m_pending.clear();
        // The trees live in this function because the queued checks point into them: run_checks
        // has to come before the return.
        DryNode root;
        std::vector<std::unique_ptr<DryNode>> template_roots;
        read_scene_parts(*doc, root, template_roots, later);
        run_checks();
        // Back to null so that no later check takes this scene for the one being read.
        m_scene = nullptr;
    }

    // The materials, objects and templates of one scene file into the scene being read; an
    // "extends" file's after those of the scene it adds to.
    void read_scene_parts(const engine::JsonDocument& document, DryNode& root,
                          std::vector<std::unique_ptr<DryNode>>& template_roots, const std::vector<fs::path>& later) {
        const Where top{&document, ""};
        const nlohmann::json& v = document.value;
        // m_scene must be set, as read_scene does. For a file with "extends" this function calls
        // itself on the base file and both fill the same scene and the same tree.
        SceneDocument& scene = *m_scene;
        static const std::vector<std::string> keys = {"$schema",   "scene",     "objects",
                                                      "templates", "materials", "extends"};
        for (const auto& [key, value] : v.items())
            if (std::find(keys.begin(), keys.end(), key) == keys.end()) unknown_key(top.at(key), key, keys, "a scene");
        if (v.contains("extends")) {
            if (!v["extends"].is_boolean()) {
                error(top.at("extends"), "is not true or false");
            } else if (v["extends"].get<bool>()) {
                // The same scene of the folders after this one's: its objects first, then these.
                fs::path base;
                std::vector<fs::path> after;
                // The nearest later folder with the scene wins. If A extends and the scene is in
                // both B and C, then B is the base and `after` is just C, which is where B's own
                // "extends" would look. The list gets shorter at each step, so the chain ends.
                for (std::size_t i = 0; i < later.size(); ++i)
                    if (base.empty() && fs::exists(later[i] / (scene.scene + ".json"))) {
                        base = later[i] / (scene.scene + ".json");
                        after.assign(later.begin() + std::ptrdiff_t(i) + 1, later.end());
                    }
                if (base.empty()) {
                    error(top.at("extends"), "there is no scene \"" + scene.scene + "\" after this folder to add to");
                } else if (const engine::JsonDocument* base_doc = open(base)) {
                    // The base goes in first, so its objects are in the tree when this file
                    // extends them, and a material or template of the same name in this file
                    // replaces the base's.
                    if (base_doc->value.is_object()) read_scene_parts(*base_doc, root, template_roots, after);
                }
            }
        }
        if (v.contains("materials")) {
            if (!v["materials"].is_object()) {
                error(top.at("materials"), "is not an object of materials");
            } else {
                for (const auto& [mname, m] : v["materials"].items()) {
                    // Uses the palette read before, or a literal colour; the form with "shade" is
                    // not taken here.
                    auto c = m.is_object() && m.contains("color") ? parse_color_in(m["color"]) : std::nullopt;
                    if (!c || m.size() != 1)
                        error(top.at("materials").at(mname), "is not a material {\"color\": COLOUR}");
                    else
                        scene.materials[mname] = {mname, *c};
                }
            }
        }
        if (v.contains("objects")) {
            if (!v["objects"].is_array())
                error(top.at("objects"), "is not an array of objects");
            else
                read_entries(v["objects"], top.at("objects"), root, root, true, scene.objects);
        }
        if (v.contains("templates")) {
            if (!v["templates"].is_object()) {
                error(top.at("templates"), "is not an object of templates");
            } else {
                for (const auto& [tname, t] : v["templates"].items()) {
                    // Each template gets a tree of its own, so its paths cannot reach the scene's
                    // objects, and a '/' means the template's root. The caller keeps the trees
                    // alive until the checks have run.
                    template_roots.push_back(std::make_unique<DryNode>());
                    DryNode& troot = *template_roots.back();
                    std::vector<ObjectEntry> made;
                    const Where where = top.at("templates").at(tname);
                    read_object(t, where, troot, troot, false, made);
                    // read_object adds nothing when it gives up early, so the list may be empty
                    // here.
                    if (made.size() == 1) scene.templates[tname] = std::move(made.front());
                }
            }
        }
    }

    // Runs when the trees are whole, so a value may name an object or a material that comes later
    // in the file, or one from the file that extends it.
    void run_checks() {
        for (const PendingCheck& check : m_pending) {
            DryNode* r = check.node;
            while (r->parent) r = r->parent;
            NodeCheck context(m_library.m_style, m_scene, *r, *check.node);
            if (std::string why = check.field->check(check.value, context); !why.empty())
                error(check.where, "\"" + check.field->name + "\": " + why);
        }
        m_pending.clear();
    }

    std::optional<engine::Color> parse_color_in(const nlohmann::json& value) const {
        if (value.is_string()) {
            const auto it = m_library.m_style.palette.find(value.get<std::string>());
            if (it != m_library.m_style.palette.end()) return it->second;
        }
        return parse_color(value);
    }

    using Params = nlohmann::json;  // the item of a repeat (an object), or null

    void read_entries(const nlohmann::json& list, const Where& where, DryNode& root, DryNode& parent, bool top,
                      std::vector<ObjectEntry>& out) {
        // Serves top-level objects, children and the objects of a part alike. One item may add
        // several entries or none, so an entry's index in `out` need not match its index in the
        // file.
        for (std::size_t i = 0; i < list.size(); ++i) {
            const nlohmann::json& item = list[i];
            const Where at = where.at(i);
            if (item.is_object() && item.contains("repeat")) {
                read_repeat(item, at, root, parent, top, out);
            } else if (item.is_object() && item.contains("include")) {
                read_include(item, at, root, parent, top, out);
            } else {
                read_object(item, at, root, parent, top, out);
            }
        }
    }

    void read_include(const nlohmann::json& item, const Where& where, DryNode& root, DryNode& parent, bool top,
                      std::vector<ObjectEntry>& out) {
        // The part's objects are read as if they stood in the place of this item: same parent,
        // same `top`. Only the document changes, so complaints about them point into the part's
        // file.
        if (item.size() != 1 || !item["include"].is_string())
            return error(where, "an include is {\"include\": \"NAME\"}, a file of parts/");
        const std::string name = item["include"].get<std::string>();
        // The name must be a bare file name, without folders and without a leading dot, because
        // ".json" and the parts/ folder are added to it.
        if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name.empty() ||
            name[0] == '.')
            return error(where.at("include"), "\"" + name + "\" is not a name of a file of parts/");
        const engine::JsonDocument* doc = part(name, where);
        if (!doc) return;
        const Where part_top{doc, ""};
        if (!doc->value.is_object() || !doc->value.contains("objects") || !doc->value["objects"].is_array())
            return error(part_top, "is not a part {\"objects\": [...]}");
        for (const auto& [key, value] : doc->value.items())
            if (key != "objects" && key != "$schema") unknown_key(part_top.at(key), key, {"objects"}, "a part");
        read_entries(doc->value["objects"], part_top.at("objects"), root, parent, top, out);
    }

    const engine::JsonDocument* part(const std::string& name, const Where& where) {
        // A part is parsed once and shared by all its includes. One that could not be parsed is
        // remembered as null, so its syntax error is reported a single time.
        if (const auto it = m_parts.find(name); it != m_parts.end()) return it->second;
        fs::path file;
        // Searches all folders from the first, whichever folder the including file is in, so an
        // earlier folder can replace a part for every scene.
        for (const fs::path& folder : m_library.m_folders)
            if (fs::exists(folder / "parts" / (name + ".json"))) {
                file = folder / "parts" / (name + ".json");
                break;
            }
        if (file.empty()) {
            error(where.at("include"), "there is no parts/" + name + ".json");
            return nullptr;
        }
        const engine::JsonDocument* doc = open(file);
        m_parts[name] = doc;
        return doc;
    }

    // The items of a repeat: the content list's, the file's own, or the two side by side.
    void read_repeat(const nlohmann::json& item, const Where& where, DryNode& root, DryNode& parent, bool top,
                     std::vector<ObjectEntry>& out) {
        for (const auto& [key, value] : item.items())
            if (key != "repeat" && key != "object") unknown_key(where.at(key), key, {"repeat", "object"}, "a repeat");
        const nlohmann::json& desc = item["repeat"];
        if (!desc.is_object()) return error(where.at("repeat"), "is not {\"content\": LIST, \"items\": [...]}");
        for (const auto& [key, value] : desc.items())
            if (key != "content" && key != "items")
                unknown_key(where.at("repeat").at(key), key, {"content", "items"}, "a repeat's \"repeat\"");
        if (!item.contains("object") || !item["object"].is_object()) return error(where, "has no \"object\" to repeat");
        // One object of parameters for each copy to make. An empty list is fine and makes no
        // objects.
        std::vector<nlohmann::json> items;
        bool have_list = false;
        if (desc.contains("content")) {
            have_list = true;
            if (!desc["content"].is_string()) return error(where.at("repeat").at("content"), "is not a content name");
            const std::string name = desc["content"].get<std::string>();
            const nlohmann::json* list = content_value(name);
            if (!list || !list->is_array())
                return error(where.at("repeat").at("content"),
                             "\"" + name + "\" is no list of the content" + suggest_content(name));
            // Entries that are not objects are wrapped, so a plain list such as ["a", "b"] is used
            // through "{value}".
            for (const auto& e : *list) items.push_back(e.is_object() ? e : nlohmann::json::object({{"value", e}}));
        }
        if (desc.contains("items")) {
            const nlohmann::json& own = desc["items"];
            if (!own.is_array()) return error(where.at("repeat").at("items"), "is not an array of objects");
            // The two lists are joined by position, so they must be equally long.
            if (have_list && own.size() != items.size())
                return error(where.at("repeat").at("items"), "has " + std::to_string(own.size()) +
                                                                 " items, and the content list " +
                                                                 std::to_string(items.size()));
            for (std::size_t i = 0; i < own.size(); ++i) {
                if (!own[i].is_object()) return error(where.at("repeat").at("items").at(i), "is not an object");
                if (!have_list) items.push_back(nlohmann::json::object());
                // The file's own keys win over the content's: {"name": "A"} beside {"icon": "x"}
                // gives both keys, while a "name" in the file's item would replace "A".
                for (const auto& [k, v] : own[i].items()) items[i][k] = v;
            }
        }
        if (!desc.contains("content") && !desc.contains("items"))
            return error(where.at("repeat"), "names neither \"content\" nor \"items\"");
        for (std::size_t i = 0; i < items.size(); ++i) {
            nlohmann::json params = items[i];
            // Set last, so these three replace keys of the same name in the item. For the first
            // copy they are 0, 1 and true, for the second 1, 2 and false.
            params["index"] = i;
            params["number"] = i + 1;
            params["first"] = i == 0;
            // The filling reaches into nested repeats before those are read, so "{index}",
            // "{number}" and "{first}" inside an inner repeat get the outer values. Keys the outer
            // item lacks stay as written for the inner one. Every copy reports its mistakes at the
            // same place in the file.
            read_object(substitute(item["object"], params), where.at("object"), root, parent, top, out);
        }
    }

    std::string suggest_content(const std::string& name) const {
        std::vector<std::string> known;
        std::function<void(const nlohmann::json&, const std::string&)> walk = [&](const nlohmann::json& v,
                                                                                  const std::string& prefix) {
            // Goes into objects and not into lists, so guesses are dotted names such as
            // "frontend.vehicles", without a "[*]".
            if (!v.is_object()) return;
            for (const auto& [k, e] : v.items()) {
                known.push_back(prefix + k);
                walk(e, prefix + k + ".");
            }
        };
        walk(m_content, "");
        std::string guess = engine::closest_name(name, known);
        return guess.empty() ? "" : "; did you mean \"" + guess + "\"?";
    }

    // The content value at `name` ("frontend.vehicles", "frontend.vehicles[*].price"), or null.
    const nlohmann::json* content_value(const std::string& name) {
        // A null pointer means that the name leads nowhere; a value that is there but is JSON null
        // gives a pointer to that null. read_components relies on the difference.
        const std::vector<std::string> parts = split_at(name, '.');
        // Walks the content by pointer while it is one value, and copies only what a "[*]" lists.
        const nlohmann::json* at = &m_content;
        nlohmann::json listed_values;
        bool listed = false;
        for (std::string p : parts) {
            bool every = false;
            // The length test leaves a part that is only "[*]" alone; it is then looked up as an
            // ordinary key.
            if (p.size() > 3 && p.substr(p.size() - 3) == "[*]") {
                every = true;
                p.resize(p.size() - 3);
            }
            if (listed) {
                nlohmann::json next = nlohmann::json::array();
                for (const auto& e : listed_values) {
                    // Each listed element must have the key; one without it makes the whole name
                    // unknown instead of leaving a gap, so the result keeps the list's length.
                    if (!e.is_object() || !e.contains(p)) return nullptr;
                    next.push_back(e[p]);
                }
                listed_values = std::move(next);
                // One "[*]" to a name is the limit; a second one makes the name unknown.
                if (every) return nullptr;
                continue;
            }
            if (!at->is_object() || !at->contains(p)) return nullptr;
            at = &(*at)[p];
            if (every) {
                if (!at->is_array()) return nullptr;
                listed = true;
                // From here on each part picks a key out of every element: with prices 10 and 20,
                // "frontend.vehicles[*].price" ends as [10, 20].
                listed_values = *at;
            }
        }
        nlohmann::json current = listed ? std::move(listed_values) : *at;
        // Held by the reader, so the pointer stays good until the reader goes, however many values
        // are asked for after it.
        m_content_values.push_back(std::make_unique<nlohmann::json>(std::move(current)));
        return m_content_values.back().get();
    }

    // `value` with every "{key}" of `params` filled in; a string that is only "{key}" takes the
    // value itself.
    static nlohmann::json substitute(const nlohmann::json& value, const Params& params) {
        if (params.is_null() || !params.is_object()) return value;
        if (value.is_string()) {
            const std::string text = value.get<std::string>();
            // Keeps the value's type: with price 500, "{price}" becomes the number 500, while
            // "Cost {price}" becomes the text "Cost 500". The search for a second '{' sends
            // "{a}{b}" to the text loop below.
            if (text.size() > 2 && text.front() == '{' && text.back() == '}' &&
                text.find('{', 1) == std::string::npos) {
                const std::string key = text.substr(1, text.size() - 2);
                if (params.contains(key)) return params[key];
            }
            std::string out;
            for (std::size_t i = 0; i < text.size();) {
                if (text[i] == '{') {
                    const std::size_t close = text.find('}', i);
                    if (close != std::string::npos) {
                        const std::string key = text.substr(i + 1, close - i - 1);
                        if (params.contains(key)) {
                            const nlohmann::json& p = params[key];
                            // Strings go in without quotes; other values go in as their JSON text,
                            // so true becomes "true".
                            out += p.is_string() ? p.get<std::string>() : p.dump();
                            i = close + 1;
                            continue;
                        }
                    }
                }
                // An unknown key is left standing. Only its '{' is copied before the search goes
                // on, so in "{x{number}" the inner "{number}" is still filled in.
                out += text[i++];
            }
            return out;
        }
        if (value.is_array()) {
            nlohmann::json out = nlohmann::json::array();
            for (const auto& e : value) out.push_back(substitute(e, params));
            return out;
        }
        if (value.is_object()) {
            nlohmann::json out = nlohmann::json::object();
            // Keys are copied as they are; placeholders work in values only.
            for (const auto& [k, e] : value.items()) out[k] = substitute(e, params);
            return out;
        }
        return value;
    }

    void check_rect(const nlohmann::json& rect, const Where& where) {
        if (!rect.is_object()) return error(where, "is not a rect object");
        for (const auto& [key, value] : rect.items()) {
            if (!kRectKeys.count(key)) {
                unknown_key(where.at(key), key, names_of(kRectKeys), "a rect");
                continue;
            }
            if (key == "stretch") {
                if (!value.is_boolean()) error(where.at(key), "is not true or false");
                continue;
            }
            // Scale, local position and rotation are given in three numbers; anchors, pivot,
            // position and size in two.
            const std::size_t n = key == "scale" || key == "local_position" || key == "rotation" ? 3 : 2;
            if (std::string why = detail::check_numbers(value, n, n == 2 ? "two numbers" : "three numbers");
                !why.empty())
                error(where.at(key), "\"" + key + "\" " + why);
        }
    }

    void check_transform(const nlohmann::json& transform, const Where& where) {
        if (!transform.is_object()) return error(where, "is not a transform object");
        for (const auto& [key, value] : transform.items()) {
            if (!kTransformKeys.count(key)) {
                unknown_key(where.at(key), key, names_of(kTransformKeys), "a transform");
                continue;
            }
            if (std::string why = detail::check_numbers(value, 3, "three numbers"); !why.empty())
                error(where.at(key), "\"" + key + "\" " + why);
        }
    }

    std::vector<ComponentEntry> read_components(const nlohmann::json& list, const Where& where) {
        std::vector<ComponentEntry> out;
        if (!list.is_array()) {
            error(where, "is not an array of components");
            return out;
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            const nlohmann::json& c = list[i];
            const Where at = where.at(i);
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                error(at, "is not a component {\"type\": CLASS, ...}");
                continue;
            }
            const std::string type = c["type"].get<std::string>();
            const ClassSpec* desc = scene_classes().find(type);
            // A class without `add` is known but cannot be put on an object, and gets the same
            // message as an unknown one.
            if (!desc || !desc->add) {
                std::string message = "\"" + type + "\" is no class a scene may put on an object";
                if (std::string guess = engine::closest_name(type, scene_classes().names()); !guess.empty())
                    message += "; did you mean \"" + guess + "\"?";
                error(at.at("type"), message);
                continue;
            }
            ComponentEntry entry;
            entry.desc = desc;
            entry.place = at.place;
            for (const auto& [key, value] : c.items()) {
                if (key == "type") continue;
                // A class with a field of its own named "enabled" gets the value through that
                // field. For others the key is the switch of the component, which only behaviours
                // have.
                if (key == "enabled" && !desc->field("enabled")) {
                    if (!desc->behaviour)
                        error(at.at(key), type + " cannot be switched off");
                    else if (!value.is_boolean())
                        error(at.at(key), "\"enabled\" is not true or false");
                    else
                        entry.enabled = value.get<bool>();
                    continue;
                }
                const FieldSpec* field = desc->field(key);
                if (!field) {
                    std::vector<std::string> known = desc->field_names();
                    known.push_back("enabled");
                    std::string message = "\"" + key + "\" is no field of " + type;
                    if (std::string guess = engine::closest_name(key, known); !guess.empty())
                        message += "; did you mean \"" + guess + "\"?";
                    error(at.at(key), message);
                    continue;
                }
                nlohmann::json v = value;
                // {"content": NAME} stands for a value of the content and is replaced before the
                // field's check sees it. A Clip field is left out of this: such an object goes to
                // the field's own check as written.
                if (v.is_object() && v.size() == 1 && v.contains("content") && field->kind != ValueKind::Clip) {
                    if (!v["content"].is_string()) {
                        error(at.at(key), "\"content\" names a value of the content");
                        continue;
                    }
                    const std::string name = v["content"].get<std::string>();
                    const nlohmann::json* found = content_value(name);
                    if (!found) {
                        error(at.at(key), "\"" + name + "\" is no value of the content" + suggest_content(name));
                        continue;
                    }
                    if (found->is_null()) continue;  // left out of game.json: the field keeps its default
                    v = *found;
                }
                // The place is kept with the value, because the check runs later, when this loop's
                // Where is gone.
                entry.values.push_back({field, std::move(v), at.at(key).place});
            }
            // Values are set in the order the class lists its fields, whatever the file's order.
            std::stable_sort(entry.values.begin(), entry.values.end(),
                             [](const PlacedValue& a, const PlacedValue& b) { return a.field < b.field; });
            out.push_back(std::move(entry));
        }
        return out;
    }

    // The node must stay alive until run_checks; the values are copied.
    void queue_checks(DryNode& node, const std::vector<ComponentEntry>& components, const engine::JsonDocument* doc) {
        for (const ComponentEntry& c : components)
            for (const PlacedValue& v : c.values) m_pending.push_back({&node, v.field, v.value, {doc, v.place}});
    }
    void queue_look_checks(DryNode& node, const LookEntry& look, const engine::JsonDocument* doc) {
        queue_checks(node, look.components, doc);
        // A caption's values are checked from the same node as the look around it.
        if (look.caption) queue_look_checks(node, *look.caption, doc);
    }

    // `v` is an object as the file writes it, a repeat's already filled in with its item.
    void read_object(const nlohmann::json& v, const Where& where, DryNode& root, DryNode& parent, bool top,
                     std::vector<ObjectEntry>& out) {
        if (!v.is_object()) return error(where, "is not an object");
        // Mistakes that leave the object without a place in the tree return early and add no
        // entry; later ones are recorded and the rest is still read. The node joins the tree
        // before the children are read, because they hang under it and their paths start from it.
        ObjectEntry entry;
        entry.document = where.document;
        entry.place = where.place;
        for (const auto& [key, value] : v.items())
            if (!kObjectKeys.count(key)) unknown_key(where.at(key), key, names_of(kObjectKeys), "an object");
        DryNode* node = nullptr;
        if (v.contains("extend")) {
            entry.extend = true;
            if (!v["extend"].is_string()) return error(where.at("extend"), "is not a path");
            if (v.contains("ui")) error(where.at("ui"), "an extended object is what it is already");
            if (v.contains("parent")) error(where.at("parent"), "an extended object stays where it is");
            // `path` serves two keys: the object to extend when `extend` is set, and otherwise the
            // parent named by "parent".
            entry.path = v["extend"].get<std::string>();
            node = extend_node(root, parent, entry.path, where.at("extend"));
            if (!node) return;
            if (v.contains("name")) {
                if (!v["name"].is_string()) return error(where.at("name"), "is not a string");
                entry.name = v["name"].get<std::string>();
                // The rename takes effect in the tree at once, and the queued checks run after it.
                // Paths in values anywhere in the scene, earlier ones included, must use the new
                // name.
                node->name = entry.name;
            }
        } else {
            if (!v.contains("name") || !v["name"].is_string()) return error(where, "has no \"name\"");
            entry.name = v["name"].get<std::string>();
            DryNode* under = &parent;
            if (v.contains("parent")) {
                // Children and templates already have their place; only top-level entries, also
                // those of a part included there, may hang themselves elsewhere.
                if (!top) return error(where.at("parent"), "only an object of the top level names its parent");
                if (!v["parent"].is_string()) return error(where.at("parent"), "is not a path");
                entry.path = v["parent"].get<std::string>();
                std::vector<DryNode*> found;
                // Resolved at once and from the root, so the parent must come earlier in the file,
                // in an included part or in the base scene. With several matches the first is
                // taken.
                dry_resolve(root, root, entry.path, found);
                if (found.empty()) return error(where.at("parent"), explain_missing(root, root, entry.path));
                under = found.front();
            }
            auto made = std::make_unique<DryNode>();
            made->name = entry.name;
            made->parent = under;
            node = made.get();
            under->children.push_back(std::move(made));
        }
        // Leaves the optional empty when the key is absent, so an entry that says nothing can be
        // told from one that says false.
        const auto flag = [&](const char* key, std::optional<bool>& out_flag) {
            if (!v.contains(key)) return;
            if (!v[key].is_boolean())
                error(where.at(key), std::string("\"") + key + "\" is not true or false");
            else
                out_flag = v[key].get<bool>();
        };
        flag("ui", entry.ui);
        flag("active", entry.active);
        if (v.contains("tag")) {
            if (!v["tag"].is_string())
                error(where.at("tag"), "is not a string");
            else
                entry.tag = v["tag"].get<std::string>();
        }
        if (v.contains("layer")) {
            if (!v["layer"].is_number_integer())
                error(where.at("layer"), "is not a whole number");
            else
                entry.layer = v["layer"].get<int>();
        }
        if (v.contains("style")) {
            std::vector<std::string> names;
            if (v["style"].is_string())
                names.push_back(v["style"].get<std::string>());
            else if (v["style"].is_array())
                for (const auto& s : v["style"])
                    if (s.is_string()) names.push_back(s.get<std::string>());
            if (names.empty()) error(where.at("style"), "is not a look's name or a list of them");
            for (const std::string& name : names) {
                const auto it = m_library.m_style.looks.find(name);
                if (it == m_library.m_style.looks.end()) {
                    std::vector<std::string> known;
                    for (const auto& [n, l] : m_library.m_style.looks) known.push_back(n);
                    std::string message = "\"" + name + "\" is no look of style.json";
                    if (std::string guess = engine::closest_name(name, known); !guess.empty())
                        message += "; did you mean \"" + guess + "\"?";
                    error(where.at("style"), message);
                } else {
                    // Points into the library's style, which no longer changes once scenes are
                    // being read. Looks are kept in the order in which the entry names them.
                    entry.looks.push_back(&it->second);
                    // Queued again for each object that uses the look, because its values are now
                    // judged from this object's place and with this scene's materials.
                    queue_look_checks(*node, it->second, where.document);
                }
            }
        }
        if (v.contains("rect")) {
            check_rect(v["rect"], where.at("rect"));
            entry.rect = v["rect"];
        }
        if (v.contains("transform")) {
            check_transform(v["transform"], where.at("transform"));
            entry.transform = v["transform"];
        }
        if (v.contains("sibling")) {
            if (!v["sibling"].is_string() || (v["sibling"] != "first" && v["sibling"] != "last"))
                error(where.at("sibling"), "is not \"first\" or \"last\"");
            else
                entry.sibling = v["sibling"].get<std::string>();
        }
        if (v.contains("only_in")) {
            if (!v["only_in"].is_string() || (v["only_in"] != "channel" && v["only_in"] != "store"))
                error(where.at("only_in"), "is not \"channel\" or \"store\"");
            else
                entry.only_in = v["only_in"].get<std::string>();
        }
        if (v.contains("generate")) {
            if (!v["generate"].is_string() || v["generate"].get<std::string>().empty())
                error(where.at("generate"), "is not the name of a generator");
            else
                entry.generate = v["generate"].get<std::string>();
            // Set before the children are read, so a child entry may extend an object that the
            // generator will make.
            node->makes_objects = true;
        }
        if (v.contains("children")) {
            if (!v["children"].is_array())
                error(where.at("children"), "is not an array of objects");
            else
                read_entries(v["children"], where.at("children"), root, *node, false, entry.children);
        }
        if (v.contains("components")) {
            entry.components = read_components(v["components"], where.at("components"));
            for (const ComponentEntry& c : entry.components) {
                // Collected for the whole tree before any check runs, so a call may aim at an
                // object further down the file.
                node->classes.push_back(c.desc);
                // Keeps a true set by "generate"; with it, extend_node lets entries read after
                // this name objects under this one that no file lists.
                node->makes_objects = node->makes_objects || c.desc->makes_objects;
            }
            queue_checks(*node, entry.components, where.document);
        }
        if (v.contains("caption")) {
            entry.caption = std::make_unique<LookEntry>(read_look(v["caption"], where.at("caption")));
            queue_look_checks(*node, *entry.caption, where.document);
        }
        out.push_back(std::move(entry));
    }

    // The node an extend names: one the file made, or one a set-up on the way makes.
    DryNode* extend_node(DryNode& root, DryNode& parent, const std::string& path, const Where& where) {
        // A full match over all branches is tried first and its first result used. The walk below
        // follows a single branch and is for paths the tree does not yet hold.
        std::vector<DryNode*> found;
        dry_resolve(root, parent, path, found);
        if (!found.empty()) return found.front();
        // Walk as far as the file's objects go; past an object whose set-up makes objects, trust it.
        std::vector<std::string> parts = split_path(path);
        DryNode* at = path.size() && path[0] == '/' ? &root : &parent;
        bool trusted = false;
        for (std::size_t i = path.size() && path[0] == '/' ? 1 : 0; i < parts.size(); ++i) {
            const std::string& p = parts[i];
            if (p == "." || p.empty()) continue;
            if (p == "..") {
                at = at->parent ? at->parent : &root;
                continue;
            }
            // Stays true once set. With "List" making objects, "List/Row1/Label" finds "List",
            // becomes trusted there, and both "Row1" and "Label" are accepted unseen.
            trusted = trusted || at->makes_objects;
            DryNode* next = nullptr;
            for (const auto& c : at->children)
                if (name_matches(p, c->name)) {
                    next = c.get();
                    break;
                }
            if (!next) {
                if (!trusted) {
                    error(where, explain_missing(root, parent, path));
                    return nullptr;
                }
                auto made = std::make_unique<DryNode>();
                made->name = p;
                made->parent = at;
                next = made.get();
                at->children.push_back(std::move(made));
            }
            at = next;
        }
        return at;
    }

    SceneLibrary& m_library;
    // A reference, so the content must outlive the reader. Values taken from it are copied, so the
    // finished library does not need it.
    const nlohmann::json& m_content;
    // The scene being read, or null between scenes and while the style is read.
    SceneDocument* m_scene = nullptr;
    std::vector<std::string> m_errors;
    std::vector<PendingCheck> m_pending;
    // Parts already opened, by name; null for one that could not be read or parsed.
    std::map<std::string, const engine::JsonDocument*> m_parts;
    // Owns the results of content_value, each by its own pointer so that earlier results stay
    // where they are.
    std::vector<std::unique_ptr<nlohmann::json>> m_content_values;
};

std::shared_ptr<const SceneLibrary> SceneLibrary::read(const std::vector<fs::path>& folders,
                                                       const nlohmann::json& content) {
    auto library = std::make_shared<SceneLibrary>();
    // The reader is gone after this statement, along with its trees and queue. If it throws, the
    // library goes too, so a caller gets a complete library or none.
    LibraryReader(*library, content).read(folders);
    return library;
}

}  // namespace shared::scene_data
