// The library graph: the table the build writes (every library, its folder and the libraries it
// declares) has no cycle and no arrow up the layers, every quoted #include of the tree names a
// header of its own library or of one the library declares (not one that a declared library
// brings along), every declared library is included from, and the drawing in docs/ shows exactly
// the table's arrows.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// `deps` holds the direct dependencies alone; reachable_from works out the rest. `folder` is
// relative to the source root and has no trailing slash, since owner_of appends one.
struct Library {
    std::string folder;
    std::vector<std::string> deps;
};
using Graph = std::map<std::string, Library>;

struct SourceFile {
    std::string path;  // relative to the source root, with '/'
    std::vector<std::string> lines;
};

// Each line reads as name, folder, then any number of dependencies, split at white space, so a
// folder cannot contain a space. Lines with fewer than two words are skipped and a repeated name
// replaces the earlier entry. A file that cannot be opened gives an empty graph, which SetUp turns
// into a failure.
Graph read_graph(const fs::path& table) {
    Graph graph;
    std::ifstream in(table);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string name;
        Library library;
        if (!(words >> name >> library.folder)) continue;
        for (std::string dep; words >> dep;) library.deps.push_back(dep);
        graph[name] = library;
    }
    return graph;
}

// The library whose folder holds `path`, the deepest one when folders nest; "" for none.
std::string owner_of(const Graph& graph, const std::string& path) {
    std::string best;
    std::size_t best_length = 0;
    for (const auto& [name, library] : graph) {
        // The slash keeps a folder "kit" from claiming files of a folder "kitchen".
        const std::string prefix = library.folder + "/";
        // The longest matching prefix wins: with folders "kit" and "kit/vehicle", the path
        // "kit/vehicle/a.h" matches 4 and then 12 characters and goes to the second. If two
        // libraries share a folder, the first by name keeps it.
        if (path.compare(0, prefix.size(), prefix) == 0 && prefix.size() > best_length) {
            best = name;
            best_length = prefix.size();
        }
    }
    return best;
}

// One cycle as "a -> b -> a", or "" when the graph has none.
std::string find_cycle(const Graph& graph) {
    // A name not met yet reads as 0, because operator[] creates it with that value.
    std::map<std::string, int> state;  // 1 on the path, 2 done
    std::vector<std::string> path;
    std::string cycle;
    // Depth-first search that returns true as soon as it has filled `cycle`. It is a std::function
    // so that the lambda can call itself by name.
    std::function<bool(const std::string&)> visit = [&](const std::string& name) {
        state[name] = 1;
        path.push_back(name);
        if (auto it = graph.find(name); it != graph.end()) {
            for (const std::string& dep : it->second.deps) {
                // A dependency still on the path closes a cycle. The text starts at that
                // dependency, not at the path's start: with the path a, b, c and c building on b
                // it is "b -> c -> b".
                if (state[dep] == 1) {
                    auto from = std::find(path.begin(), path.end(), dep);
                    for (auto p = from; p != path.end(); ++p) cycle += *p + " -> ";
                    cycle += dep;
                    return true;
                }
                // Finished libraries (2) are passed over, so two routes to the same library are
                // not taken for a cycle.
                if (state[dep] == 0 && visit(dep)) return true;
            }
        }
        path.pop_back();
        state[name] = 2;
        return false;
    };
    // One start may not reach the whole graph, so each unvisited library gets its turn. The map's
    // name order makes the reported cycle the same in every run.
    for (const auto& [name, library] : graph)
        if (state[name] == 0 && visit(name)) return cycle;
    return {};
}

// What one file's include names: the library of the header, or "" when no file of the tree is there.
struct Include {
    std::string where;   // "file:line: "
    std::string target;  // as written
    std::string library;
    bool found = false;
};

// Every quoted include of the files. `exists` tells whether a path relative to the source root
// names a file; an include is looked for there and beside the including file.
std::vector<std::pair<std::string, Include>> includes_of(const Graph& graph, const std::vector<SourceFile>& files,
                                                         const std::function<bool(const std::string&)>& exists) {
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<std::pair<std::string, Include>> found;
    for (const SourceFile& file : files) {
        const std::string self = owner_of(graph, file.path);
        const std::string folder = file.path.substr(0, file.path.rfind('/') + 1);
        for (std::size_t i = 0; i < file.lines.size(); ++i) {
            std::smatch m;
            if (!std::regex_search(file.lines[i], m, include)) continue;
            Include inc;
            inc.target = m[1];
            inc.where = file.path + ":" + std::to_string(i + 1) + ": ";
            std::string resolved;
            if (exists(inc.target))
                resolved = inc.target;
            else if (exists(folder + inc.target))
                resolved = folder + inc.target;
            inc.found = !resolved.empty();
            if (inc.found) inc.library = owner_of(graph, resolved);
            found.emplace_back(self, inc);
        }
    }
    return found;
}

std::string declared_list(const Graph& graph, const std::string& library) {
    std::string list;
    for (const std::string& dep : graph.at(library).deps) list += (list.empty() ? "" : ", ") + dep;
    return list.empty() ? "nothing" : list;
}

// Every include that leaves its library for one it does not declare, as "file:line: ...". A
// library reached only through a declared one is not declared: if that one stopped needing it,
// this file would stop building.
std::vector<std::string> arrows_not_allowed(const Graph& graph, const std::vector<SourceFile>& files,
                                            const std::function<bool(const std::string&)>& exists) {
    std::vector<std::string> found;
    for (const auto& [self, inc] : includes_of(graph, files, exists)) {
        if (!inc.found) {
            found.push_back(inc.where + "\"" + inc.target + "\" is no file of the tree");
            continue;
        }
        const std::vector<std::string>& declared = graph.at(self).deps;
        if (inc.library.empty() || inc.library == self ||
            std::find(declared.begin(), declared.end(), inc.library) != declared.end())
            continue;
        found.push_back(inc.where + self + " includes \"" + inc.target + "\" of " + inc.library +
                        ", which it does not declare (" + self + " declares: " + declared_list(graph, self) + ")");
    }
    return found;
}

// Every declared library that no file of the declaring library includes a header of, as
// "a declares b but includes nothing of it".
std::vector<std::string> declared_but_unused(const Graph& graph, const std::vector<SourceFile>& files,
                                             const std::function<bool(const std::string&)>& exists) {
    std::map<std::string, std::set<std::string>> used;
    for (const auto& [self, inc] : includes_of(graph, files, exists))
        if (inc.found && !inc.library.empty()) used[self].insert(inc.library);
    std::vector<std::string> found;
    for (const auto& [name, library] : graph)
        for (const std::string& dep : library.deps)
            if (!used[name].count(dep)) found.push_back(name + " declares " + dep + " but includes nothing of it");
    return found;
}

// The layers of the tree, from the bottom: the engine; the kits and stand-ins; what the game's
// subsystems share; the subsystems; the build; the runner. An arrow goes down a layer or more, or,
// inside the engine and between subsystems, along one of `sideways`.
int layer_of(const std::string& folder) {
    const auto under = [&](const std::string& prefix) { return folder.compare(0, prefix.size(), prefix) == 0; };
    if (under("engine/")) return 0;
    if (under("kit/") || under("standins/")) return 1;
    if (folder == "game/shared") return 2;
    if (folder == "game/build") return 4;
    if (under("game/")) return 3;
    if (under("runner")) return 5;
    return -1;
}

std::vector<std::string> arrows_up(const Graph& graph, const std::set<std::string>& sideways) {
    std::vector<std::string> found;
    for (const auto& [name, library] : graph) {
        for (const std::string& dep : library.deps) {
            const auto it = graph.find(dep);
            if (it == graph.end()) continue;
            const int from = layer_of(library.folder), to = layer_of(it->second.folder);
            if (from < 0 || to < 0)
                found.push_back(name + " -> " + dep + ": a folder outside the layers");
            else if (to > from || (to == from && !sideways.count(name + " -> " + dep)))
                found.push_back(name + " -> " + dep + (to > from ? " runs up the layers" : " runs along a layer"));
        }
    }
    return found;
}

// The arrows along a layer that the design has: the engine's own graph, and the subsystems as
// the game's parts build on each other.
const std::set<std::string> kSideways = {
    "engine_platform -> engine_core", "engine_io -> engine_core",     "engine_media -> engine_core",
    "engine_ui -> engine_core",       "engine_ui -> engine_platform", "engine_ui -> engine_media",
    "engine -> engine_core",          "engine -> engine_platform",    "engine -> engine_io",
    "channel_ads -> ad_networks",     "frontend -> channel_ads",      "frontend -> ad_networks",
    "gameplay -> frontend",           "gameplay -> channel_ads",      "gameplay -> ad_networks",
    "consent -> ad_networks",         "promotion -> ad_networks",
};

std::vector<SourceFile> sources_of(const Graph& graph, const fs::path& root) {
    std::vector<SourceFile> files;
    std::set<std::string> folders;
    // The set makes a folder shared by several libraries be scanned once.
    for (const auto& [name, library] : graph) folders.insert(library.folder);
    for (const std::string& folder : folders) {
        if (!fs::is_directory(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            SourceFile file;
            // generic_string gives '/' on every platform, which the prefixes in owner_of rely on.
            file.path = fs::relative(entry.path(), root).generic_string();
            // A folder nested in another library's folder is scanned once, as its own library.
            if (owner_of(graph, file.path) != owner_of(graph, folder + "/x")) continue;
            std::ifstream in(entry.path());
            for (std::string line; std::getline(in, line);) file.lines.push_back(line);
            files.push_back(std::move(file));
        }
    }
    return files;
}

class LibraryGraph : public testing::Test {
protected:
    void SetUp() override {
        graph = read_graph(fs::path(WF_BINARY_DIR) / "library_graph.txt");
        // An empty graph has no cycle and would pass that test without checking anything. A fatal
        // failure here keeps the test body from running.
        ASSERT_FALSE(graph.empty()) << "the build wrote no library graph to " << WF_BINARY_DIR;
    }
    Graph graph;
    const fs::path root{WF_SOURCE_DIR};
};

TEST_F(LibraryGraph, HasNoCycle) { EXPECT_EQ(find_cycle(graph), "") << "a cycle of libraries"; }

TEST_F(LibraryGraph, EveryLibraryDeclaresExactlyTheLibrariesItIncludes) {
    const std::vector<SourceFile> files = sources_of(graph, root);
    ASSERT_GT(files.size(), 50u) << "the tree was not found at " << root;
    const auto exists = [this](const std::string& p) { return fs::is_regular_file(root / p); };
    for (const std::string& arrow : arrows_not_allowed(graph, files, exists)) ADD_FAILURE() << arrow;
    for (const std::string& unused : declared_but_unused(graph, files, exists)) ADD_FAILURE() << unused;
}

TEST_F(LibraryGraph, NoArrowRunsUpTheLayers) {
    for (const std::string& arrow : arrows_up(graph, kSideways)) ADD_FAILURE() << arrow;
}

// The arrows a file draws, each as "from -> to", found by `edge` on each line.
std::set<std::string> drawn_arrows(const fs::path& file, const std::regex& edge) {
    // Being a set, it ignores the order of the arrows and any arrow drawn twice, so it compares
    // directly with the table's.
    std::set<std::string> drawn;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        for (auto it = std::sregex_iterator(line.begin(), line.end(), edge); it != std::sregex_iterator(); ++it)
            drawn.insert((*it)[1].str() + " -> " + (*it)[2].str());
    return drawn;
}

TEST_F(LibraryGraph, TheDrawingShowsExactlyTheArrowsOfTheTable) {
    // Holds direct dependencies only, so an arrow drawn for an indirect one fails the test just as
    // a missing arrow does.
    std::set<std::string> table;
    for (const auto& [name, library] : graph)
        for (const std::string& dep : library.deps) table.insert(name + " -> " + dep);
    const fs::path dot = root / "docs" / "library_graph.dot", svg = root / "docs" / "library_graph.svg";
    ASSERT_TRUE(fs::is_regular_file(dot)) << "docs/library_graph.dot is missing";
    ASSERT_TRUE(fs::is_regular_file(svg)) << "docs/library_graph.svg is missing";
    EXPECT_EQ(drawn_arrows(dot, std::regex(R"re(^\s*"?([A-Za-z_]+)"?\s*->\s*"?([A-Za-z_]+)"?)re")), table)
        << "docs/library_graph.dot and the build's table differ";
    // Graphviz titles each edge "from->to" with the arrow escaped as `&#45;&gt;`, so the pattern
    // looks for the escaped form.
    EXPECT_EQ(drawn_arrows(svg, std::regex(R"re(<title>([A-Za-z_]+)&#45;&gt;([A-Za-z_]+)</title>)re")), table)
        << "docs/library_graph.svg is older than the .dot: dot -Tsvg docs/library_graph.dot -o docs/library_graph.svg";
}

// The checker itself, on a small graph: an include of a declared library is allowed; one of a
// library reached only through a declared one, or up, or sideways, is reported with its file and
// line; a declared library nothing includes is reported too.
TEST(LibraryGraphChecker, ReportsIncludesOfUndeclaredLibrariesWithFileAndLine) {
    const Graph graph = {{"low", {"low", {}}},
                         {"mid", {"mid", {"low"}}},
                         {"top", {"top", {"mid"}}},
                         {"side", {"side", {"low"}}},
                         {"idle", {"idle", {"low"}}}};
    const std::set<std::string> tree = {"low/a.h", "mid/b.h", "top/c.cpp", "side/d.h", "top/near.h", "idle/e.h"};
    const std::vector<SourceFile> files = {
        {"top/c.cpp", {"#include \"mid/b.h\"", "#include \"near.h\"", "#include <vector>", "#include \"low/a.h\""}},
        {"low/a.h", {"#pragma once", "  #include \"mid/b.h\""}},
        {"mid/b.h", {"#include \"side/d.h\"", "#include \"gone.h\"", "#include \"low/a.h\""}},
        {"side/d.h", {"#include \"low/a.h\""}},
        {"idle/e.h", {"#pragma once"}},
    };
    const auto exists = [&](const std::string& p) { return tree.count(p) > 0; };
    EXPECT_THAT(arrows_not_allowed(graph, files, exists),
                testing::ElementsAre(
                    "top/c.cpp:4: top includes \"low/a.h\" of low, which it does not declare (top declares: mid)",
                    "low/a.h:2: low includes \"mid/b.h\" of mid, which it does not declare (low declares: nothing)",
                    "mid/b.h:1: mid includes \"side/d.h\" of side, which it does not declare (mid declares: low)",
                    "mid/b.h:2: \"gone.h\" is no file of the tree"));
    EXPECT_THAT(declared_but_unused(graph, files, exists),
                testing::ElementsAre("idle declares low but includes nothing of it"));
    EXPECT_EQ(find_cycle(graph), "");
    Graph looped = graph;
    looped["low"].deps.push_back("top");
    EXPECT_EQ(find_cycle(looped), "low -> top -> mid -> low");
}

TEST(LibraryGraphChecker, ReportsArrowsUpTheLayersAndUnlistedSidewaysOnes) {
    const Graph graph = {{"engine_core", {"engine/core", {}}},
                         {"kit_x", {"kit/x", {"engine_core"}}},
                         {"ad_networks", {"game/ad_networks", {"kit_x"}}},
                         {"promotion", {"game/promotion", {"ad_networks", "frontend"}}},
                         {"frontend", {"game/frontend", {"ad_networks"}}},
                         {"odd", {"engine/odd", {"frontend"}}}};
    EXPECT_THAT(arrows_up(graph, {"frontend -> ad_networks", "promotion -> ad_networks"}),
                testing::UnorderedElementsAre("odd -> frontend runs up the layers",
                                              "promotion -> frontend runs along a layer"));
}

}  // namespace
