// The library graph: the table the build writes (every library, its folder and the libraries it
// builds on) has no cycle, every quoted #include of the tree follows one of its arrows, directly or
// through others, and the drawing in docs/ shows exactly its arrows.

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

// Collects direct and indirect dependencies. `start` itself is in the result only if a cycle leads
// back to it. A name is queued only when first inserted, so the walk ends on a cyclic graph too,
// and a name without an entry leads no further.
std::set<std::string> reachable_from(const Graph& graph, const std::string& start) {
    std::set<std::string> seen;
    std::vector<std::string> todo{start};
    while (!todo.empty()) {
        const std::string name = todo.back();
        todo.pop_back();
        auto it = graph.find(name);
        if (it == graph.end()) continue;
        for (const std::string& dep : it->second.deps)
            if (seen.insert(dep).second) todo.push_back(dep);
    }
    return seen;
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

// Every include that leaves its library for one it does not build on, as "file:line: ...".
// `exists` tells whether a path relative to the source root names a file.
std::vector<std::string> arrows_not_allowed(const Graph& graph, const std::vector<SourceFile>& files,
                                            const std::function<bool(const std::string&)>& exists) {
    // Only quoted includes match. The anchor at the line's start leaves out an include that
    // follows `//`.
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<std::string> found;
    for (const SourceFile& file : files) {
        const std::string self = owner_of(graph, file.path);
        const std::set<std::string> allowed = reachable_from(graph, self);
        // Keeps the trailing slash. For a path without one, rfind gives npos, which plus 1 wraps
        // to 0, and the folder is empty.
        const std::string folder = file.path.substr(0, file.path.rfind('/') + 1);
        for (std::size_t i = 0; i < file.lines.size(); ++i) {
            std::smatch m;
            if (!std::regex_search(file.lines[i], m, include)) continue;
            const std::string target = m[1];
            const std::string where = file.path + ":" + std::to_string(i + 1) + ": ";
            std::string resolved;
            // The source root is tried before the including file's folder, so a name found in both
            // counts as the root's. "near.h" in top/c.cpp is not at the root and resolves to
            // "top/near.h".
            if (exists(target))
                resolved = target;
            else if (exists(folder + target))
                resolved = folder + target;
            // A quoted include must name a file of the tree, so headers from elsewhere have to be
            // included with angle brackets.
            if (resolved.empty()) {
                found.push_back(where + "\"" + target + "\" is no file of the tree");
                continue;
            }
            const std::string other = owner_of(graph, resolved);
            // A file of the tree that lies in no library's folder may be included from anywhere.
            if (other.empty() || other == self || allowed.count(other)) continue;
            std::string builds_on;
            // The message lists direct dependencies, though `allowed` covers indirect ones as
            // well. at() throws for a name not in the graph, so the including file must have an
            // owner, as those from sources_of do.
            for (const std::string& dep : graph.at(self).deps) builds_on += (builds_on.empty() ? "" : ", ") + dep;
            found.push_back(where + self + " includes \"" + target + "\" of " + other + ", which it does not build on (" +
                            self + " builds on: " + (builds_on.empty() ? "nothing" : builds_on) + ")");
        }
    }
    return found;
}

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

TEST_F(LibraryGraph, EveryIncludeOfTheTreeFollowsAnArrowOfTheTable) {
    const std::vector<SourceFile> files = sources_of(graph, root);
    // Guards against a wrong root, where no sources would mean no forbidden includes.
    ASSERT_GT(files.size(), 50u) << "the tree was not found at " << root;
    const auto exists = [this](const std::string& p) { return fs::is_regular_file(root / p); };
    // ADD_FAILURE does not stop the test, so one run lists every forbidden include.
    for (const std::string& arrow : arrows_not_allowed(graph, files, exists)) ADD_FAILURE() << arrow;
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

// The checker itself, on a graph of three libraries: an arrow down is allowed directly and
// through a library between, an arrow up or sideways is reported with its file and line.
TEST(LibraryGraphChecker, ReportsTheArrowsTheTableDoesNotAllowWithFileAndLine) {
    const Graph graph = {{"low", {"low", {}}}, {"mid", {"mid", {"low"}}}, {"top", {"top", {"mid"}}},
                         {"side", {"side", {"low"}}}};
    const std::set<std::string> tree = {"low/a.h", "mid/b.h", "top/c.cpp", "side/d.h", "top/near.h"};
    // top/c.cpp should yield nothing: low is reached through mid, "near.h" is in its own folder,
    // and `<vector>` is not quoted. The other two files hold the three faults.
    const std::vector<SourceFile> files = {
        {"top/c.cpp", {"#include \"low/a.h\"", "#include \"near.h\"", "#include <vector>"}},
        {"low/a.h", {"#pragma once", "  #include \"mid/b.h\""}},
        {"mid/b.h", {"#include \"side/d.h\"", "#include \"gone.h\""}},
    };
    const auto exists = [&](const std::string& p) { return tree.count(p) > 0; };
    // ElementsAre also checks the order, which follows the files as given and then their lines.
    EXPECT_THAT(arrows_not_allowed(graph, files, exists),
                testing::ElementsAre(
                    "low/a.h:2: low includes \"mid/b.h\" of mid, which it does not build on (low builds on: nothing)",
                    "mid/b.h:1: mid includes \"side/d.h\" of side, which it does not build on (mid builds on: low)",
                    "mid/b.h:2: \"gone.h\" is no file of the tree"));
    EXPECT_EQ(find_cycle(graph), "");
    Graph looped = graph;
    // Closes the chain top, mid, low into a ring. The search starts at "low", the first name in
    // the map, so the expected text starts there too.
    looped["low"].deps.push_back("top");
    EXPECT_EQ(find_cycle(looped), "low -> top -> mid -> low");
}

}  // namespace
