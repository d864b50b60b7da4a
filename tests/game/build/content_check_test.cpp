// The strict check of the build's content, before anything launches: the shipped game.json passes;
// each broken copy of the shared table (tests/fixtures/content/broken_copies.json, which the schema's
// own test runs through a real validator too) gives exactly the problems the table lists; the
// rules only the program sees; messages with file, line and column; the folder and the file
// themselves; and whatever passes the check, the launch's readers take.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/io/files.h"
#include "game/build/content.h"
#include "game/build/content_check.h"
#include "game/build/launch.h"
#include "game/gameplay/gameplay_content_rules.h"
#include "test_world.h"

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Binary mode keeps the bytes as they are, which the comparison with the built-in schema needs. A
// file that cannot be opened gives an empty string, not an error.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Read once and shared by all the tests; whoever edits it works on a copy.
const std::string& shipped_text() {
    static const std::string text = read_file(fs::path(WF_SOURCE_DIR) / "assets" / "game.json");
    return text;
}

// "a.b[2].c" as the parts a, b, 2, c (indices as numbers).
std::vector<json> parts_of(const std::string& path) {
    // For example "gameplay.levels[0].arena" gives gameplay, levels, 0, arena. The type of each
    // part matters later: at_path takes a string as an object's key and a number as an array's
    // index.
    std::vector<json> parts;
    std::string word;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] == '.' || path[i] == '[') {
            // The word is empty when a dot follows a closing bracket, as in "[0].arena"; without
            // the test an empty key would be added there.
            if (!word.empty()) parts.push_back(word);
            word.clear();
            if (path[i] == '[') {
                const std::size_t end = path.find(']', i);
                parts.push_back(std::stoul(path.substr(i + 1, end - i - 1)));
                // Jumps to the closing bracket; the loop's own step then passes it, so the digits
                // are not read again as a word.
                i = end;
            }
        } else {
            word += path[i];
        }
    }
    // The last key has no separator after it. A path that ends in an index leaves nothing here,
    // and an empty path gives no parts at all.
    if (!word.empty()) parts.push_back(word);
    return parts;
}

// Follows the first count parts only, so a caller can stop at the parent of the last one. The
// result refers into root, and writing through it changes the document. A key that is not there is
// created as null on the way, which is how a "set" edit can add a new key.
json& at_path(json& root, const std::vector<json>& parts, std::size_t count) {
    json* node = &root;
    for (std::size_t i = 0; i < count; ++i)
        node = parts[i].is_string() ? &(*node)[parts[i].get<std::string>()] : &(*node)[parts[i].get<std::size_t>()];
    return *node;
}

// The text of the copy the case's edits make of the shipped file.
std::string broken_copy(const json& edits) {
    // The edits go in two passes: replacements in the raw text first, then the structural edits on
    // the parsed document, whatever their order in the table.
    std::string text = shipped_text();
    for (const json& e : edits)
        if (e.contains("replace_text")) {
            const std::string from = e["replace_text"], to = e["with"];
            const std::size_t at = text.find(from);
            // A table that no longer fits the shipped file stops here; otherwise the case would
            // test an unbroken copy. Just the first occurrence is replaced.
            if (at == std::string::npos) throw std::runtime_error("the shipped file has no " + from);
            text.replace(at, from.size(), to);
        }
    // The last argument turns exceptions off, so broken text comes back as a discarded value that
    // the next line can test.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) return text;  // a copy that is not JSON stays as its text
    for (const json& e : edits) {
        if (e.contains("set")) {
            const std::vector<json> parts = parts_of(e["set"]);
            // A case gives its value either as JSON or as a string holding JSON text, which is
            // parsed here.
            const json value = e.contains("value_text") ? json::parse(e["value_text"].get<std::string>()) : e["value"];
            // An empty path means the whole document, so the value takes the place of the root.
            if (parts.empty())
                doc = value;
            else
                at_path(doc, parts, parts.size()) = value;
        } else if (e.contains("remove") || e.contains("rename")) {
            const std::vector<json> parts = parts_of(e.contains("remove") ? e["remove"] : e["rename"]);
            // One part short of the full path: an element can be erased only through the object or
            // array that holds it.
            json& parent = at_path(doc, parts, parts.size() - 1);
            json value;
            if (parts.back().is_string()) {
                // Copied before the erase, which destroys the element; a rename puts the copy back
                // under its new key.
                value = parent[parts.back().get<std::string>()];
                parent.erase(parts.back().get<std::string>());
            } else {
                value = parent[parts.back().get<std::size_t>()];
                // Erasing by index moves the later elements down by one, so a later edit of the
                // same case must count from the shortened array.
                parent.erase(parts.back().get<std::size_t>());
            }
            // The new key lands in the same parent object; for a plain removal the copy is simply
            // dropped.
            if (e.contains("rename")) parent[e["to"].get<std::string>()] = value;
        } else if (e.contains("append")) {
            const std::vector<json> to = parts_of(e["append"]);
            const std::vector<json> from = parts_of(e["from"]);
            // A copy, not a reference: source and target may be in the same array, and push_back
            // may move its elements.
            const json copy = at_path(doc, from, from.size());
            at_path(doc, to, to.size()).push_back(copy);
        }
    }
    // The text is laid out anew with two spaces and sorted keys, so line numbers in it are not
    // those of the shipped file. Tests that use it therefore ask only whether a position is there.
    return doc.dump(2);
}

// A set, so order and repeats do not count: two problems at one path look like one.
std::set<std::string> problem_paths(const std::vector<game::ContentProblem>& problems) {
    std::set<std::string> paths;
    for (const game::ContentProblem& p : problems) paths.insert(p.path);
    return paths;
}

// No problems give an empty string. Comparing with "" thus makes a failing test print the problems
// themselves.
std::string all_text(const std::vector<game::ContentProblem>& problems) {
    std::string out;
    for (const game::ContentProblem& p : problems) out += p.text() + "\n";
    return out;
}

TEST(ContentCheck, TheShippedContentPasses) {
    EXPECT_EQ(all_text(game::check_content(fs::path(WF_SOURCE_DIR) / "assets")), "");
}

TEST(ContentCheck, TheBuiltInSchemaIsTheOneInAssets) {
    // Byte for byte, so a change to the schema in assets without the same change in the program
    // fails, even one of white space.
    EXPECT_EQ(game::content_schema_text(), read_file(fs::path(WF_SOURCE_DIR) / "assets" / "game.schema.json"));
    EXPECT_NO_THROW(game::content_schema());
}

TEST(ContentCheck, EachBrokenCopyOfTheTableGivesTheProblemsItLists) {
    const json table = json::parse(read_file(fs::path(WF_SOURCE_DIR) / "tests/fixtures/content/broken_copies.json"));
    // A table that was emptied or cut short would otherwise pass without testing much.
    ASSERT_GT(table["cases"].size(), 10u);
    for (const json& c : table["cases"]) {
        SCOPED_TRACE(c["name"].get<std::string>());
        const std::string text = broken_copy(c["edits"]);
        const std::vector<game::ContentProblem> problems = game::check_content_text(text, "game.json");
        std::set<std::string> expected;
        for (const json& p : c["paths"]) expected.insert(p.get<std::string>());
        // Paths that the program reports on top of the ones in "paths", for cases where its own
        // rules see more than the schema does.
        if (c.contains("program_also"))
            for (const json& p : c["program_also"]) expected.insert(p.get<std::string>());
        EXPECT_EQ(problem_paths(problems), expected) << all_text(problems);
        for (const game::ContentProblem& p : problems) {
            // Every problem found inside the text has a place in it; only those about the file or
            // folder itself go without.
            EXPECT_TRUE(p.position.has_value()) << p.text();
            EXPECT_EQ(p.file, "game.json");
        }
        // After a syntax error there is no document to check further, so it must stand alone. The
        // set of paths could not show this, as it hides repeats.
        if (c.value("syntax", false)) {
            ASSERT_EQ(problems.size(), 1u);
        }
    }
}

// Problems only the program's rules see, which tie one value to another.
TEST(ContentCheck, RulesBeyondTheSchemaAreProblemsToo) {
    struct Case {
        const char* name;
        // Changes a parsed copy of the shipped content in place.
        std::function<void(json&)> edit;
        // All the messages the edit may cause, in order. A knock-on problem from a second rule
        // fails the case as much as a missing one.
        std::vector<std::string> messages;  // after "game.json:LINE:COLUMN: "
    };
    const Case cases[] = {
        {"more rivals than spawn points",
         [](json& d) { d["gameplay"]["levels"][0]["Enemy"] = 3; },
         {R"("gameplay.levels[0].Enemy" is 3, expected at most 2: each rival starts on a rival spawn of its own, )"
          "and the level has 2"}},
        {"rivals without a route",
         [](json& d) {
             d["gameplay"]["levels"][1]["waypoints"] = json::array({{0, 0}});
         },
         {R"("gameplay.levels[1].waypoints" has 1 points, expected 2 or more: the level's rivals drive this route)"}},
        {"checkpoints asked for and none there",
         [](json& d) { d["gameplay"]["levels"][2]["checkpoints"] = json::array(); },
         {R"("gameplay.levels[2].checkpoints" is empty, expected 1 or more: the level asks for 5 checkpoints)"}},
        {"a spawn outside the walls",
         [](json& d) {
             d["gameplay"]["levels"][0]["player_spawn"]["at"] = {0, -80};
         },
         {R"("gameplay.levels[0].player_spawn.at" is (0, -80), outside the arena: the player's car starts inside )"
          "its walls"}},
        {"a waypoint on a wall",
         [](json& d) {
             // The point lies on the boundary itself, which counts as outside.
             d["gameplay"]["levels"][0]["waypoints"][0] = {90, 0};
         },
         {R"("gameplay.levels[0].waypoints[0]" is (90, 0), outside the arena: the rivals' route runs inside its )"
          "walls"}},
        {"walls that cross",
         [](json& d) {
             // Corner 0 to corner 1 and corner 2 to corner 3 are the two diagonals, which meet at
             // (0, 0). The one message expected also shows that the spawns and waypoints are not
             // reported against a crossed outline.
             d["gameplay"]["levels"][0]["arena"] = json::array({{-90, -70}, {90, 70}, {90, -70}, {-90, 70}});
         },
         {R"("gameplay.levels[0].arena" crosses itself: the wall from corner 0 meets the wall from corner 2)"}},
        {"two corners in one place",
         [](json& d) {
             // Corners need not be equal to be refused; being closer than the limit is enough.
             d["gameplay"]["levels"][0]["arena"][1] = {-90, -70.005};
         },
         {R"("gameplay.levels[0].arena[1]" is within 1 cm of the corner before it: the walls need corners farther )"
          "apart"}},
        {"two cars of one name",
         [](json& d) { d["gameplay"]["rival_cars"][1]["name"] = "Pickup"; },
         {R"("gameplay.rival_cars[1].name" is "Pickup", the name of "gameplay.player_cars[1].name" too: each car )"
          "template needs a name of its own"}},
        {"a vehicle without a car",
         [](json& d) { d["gameplay"]["player_cars"].erase(7); },
         {R"("frontend.vehicles[7]" has no car to drive: vehicle n of the shop drives gameplay.player_cars[n], and )"
          "there are 7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Parsed afresh for each case, so no edit carries over into the next.
        json doc = json::parse(shipped_text());
        c.edit(doc);
        std::vector<std::string> found;
        for (const game::ContentProblem& p : game::check_content_text(doc.dump(2), "game.json")) {
            ASSERT_TRUE(p.position);
            found.push_back(p.message);
        }
        EXPECT_EQ(found, c.messages);
    }
}

// An arena beyond the schema's corners is the schema's one problem: its walls, which are compared
// each with each, are not looked at (nor what stands inside them), so that a file of any number
// of corners is checked in a time in proportion to its size.
TEST(ContentCheck, AnArenaOfTooManyCornersIsTheSchemasProblemAlone) {
    const json schema = json::parse(game::content_schema_text());
    // The limit is written twice, in the schema and in the program. If they drift apart, an arena
    // could pass one and be refused by the other.
    ASSERT_EQ(schema["$defs"]["level"]["properties"]["arena"]["maxItems"], gameplay::kMaxArenaCorners);
    // The last count allowed and the first one refused.
    for (const std::size_t corners : {gameplay::kMaxArenaCorners, gameplay::kMaxArenaCorners + 1}) {
        SCOPED_TRACE(corners);
        json doc = json::parse(shipped_text());
        // A small circle: every spawn, waypoint and checkpoint of the level is outside it.
        json arena = json::array();
        for (std::size_t i = 0; i < corners; ++i) {
            // Corners evenly spaced on a circle of radius 1 about the origin, so that neither
            // crossing walls nor shared corners add problems of their own.
            const double a = 2 * 3.14159265358979 * double(i) / double(corners);
            arena.push_back({std::cos(a), std::sin(a)});
        }
        doc["gameplay"]["levels"][0]["arena"] = arena;
        const std::vector<game::ContentProblem> problems = game::check_content_text(doc.dump(2), "game.json");
        if (corners > gameplay::kMaxArenaCorners) {
            ASSERT_EQ(problems.size(), 1u) << all_text(problems);
            // One corner too many: the schema's complaint about the arena, and none about the
            // things that stand outside it.
            EXPECT_EQ(problems[0].path, "gameplay.levels[0].arena");
        } else {
            // At the limit the walls are looked at, so the same circle now leaves the level's
            // points outside, and these are the only complaints.
            EXPECT_GT(problems.size(), 1u) << all_text(problems);
            for (const game::ContentProblem& p : problems)
                EXPECT_NE(p.message.find("outside the arena"), std::string::npos) << p.text();
        }
    }
}

TEST(ContentCheck, NamesTheFileLineAndColumnOfEachProblemAsTheDesignerWroteIt) {
    // Written by hand because the columns matter. A position is that of the key, not of its value:
    // in the second line two spaces, "frontend", a colon, a space and a brace fill columns 1 to
    // 15, so "vehicles" is at 2:16.
    const std::string text =
        "{\n  \"frontend\": {\"vehicles\": [], \"levels\": []},\n"
        "  \"gameplay\": {\"player_cars\": [{\"name\": \"A\", \"mass\": \"heavy\"}],\n"
        "               \"rival_cars\": [{\"name\": \"B\"}], \"levels\": []},\n"
        "  \"framework\": {\"min_loding_time\": 3}\n}\n";
    std::vector<std::string> found;
    for (const game::ContentProblem& p : game::check_content_text(text, "assets/game.json")) found.push_back(p.text());
    // A vector, so the order counts too: the problems come in the order of the text.
    EXPECT_EQ(found, (std::vector<std::string>{
                         R"(assets/game.json:2:16: "frontend.vehicles" has 0 entries, expected 1 to 8)",
                         R"(assets/game.json:2:32: "frontend.levels" has 0 entries, expected 10)",
                         R"(assets/game.json:3:46: "gameplay.player_cars[0].mass" is the string "heavy", expected a )"
                         "number above 0 and at most 100000",
                         R"(assets/game.json:4:47: "gameplay.levels" has 0 entries, expected 10)",
                         R"(assets/game.json:5:17: "framework.min_loding_time" is not a key the game knows; did you )"
                         R"(mean "min_loading_time"?)",
                     }));
}

// A key or a value with control characters in it is shown with them escaped: a problem is one
// line, and nothing in the file can forge another or send the terminal an escape sequence.
TEST(ContentCheck, ControlCharactersInAProblemAreEscaped) {
    json doc = json::parse(shipped_text());
    // The key holds a line break and an escape character, since keys are printed in the path just
    // as values are in the message.
    doc["frontend"]["ba\nd\x1b[2J"] = 1;
    doc["game_id"] = "x\r\ny\t\x7f\u009b";
    const std::vector<game::ContentProblem> problems = game::check_content_text(doc.dump(2), "game.json");
    const std::string text = all_text(problems);
    ASSERT_EQ(problems.size(), 2u) << text;
    // One line break for each problem, which all_text adds; a third would have come from the
    // content.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
    for (const char c : text) EXPECT_TRUE(c == '\n' || (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)) << text;
    EXPECT_NE(text.find(R"("game_id" is "x\r\ny\t\x7f\u009b")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("frontend.ba\nd\x1b[2J" is not a key)"), std::string::npos) << text;
    // The file's name is escaped as well. A problem without a position prints no line and column.
    EXPECT_EQ((game::ContentProblem{"a\nb/game.json", "", std::nullopt, "is not a regular file"}.text()),
              R"(a\nb/game.json: is not a regular file)");
}

TEST(ContentCheck, ASyntaxErrorIsOneProblemWithItsLineAndColumn) {
    std::string text = shipped_text();
    const std::string price = "\"price\": 1500,";
    // A second comma right after the first. The searched text has 14 characters, so the reported
    // column 23 puts the key's opening quote at column 9.
    text.replace(text.find(price), price.size(), price + ",");
    const std::vector<game::ContentProblem> problems = game::check_content_text(text, "game.json");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].text(), "game.json:34:23: expected a key in double quotes, found ','");
    // And a key written twice, which a lenient reader would take the second of.
    const std::vector<game::ContentProblem> twice =
        game::check_content_text("{\"game_id\": \"a\",\n \"game_id\": \"b\"}", "game.json");
    ASSERT_EQ(twice.size(), 1u);
    // The position is that of the second key, after the one space that starts its line; the first
    // is named by its line only.
    EXPECT_EQ(twice[0].text(), "game.json:2:2: the key \"game_id\" is there twice (first at line 1)");
}

TEST(ContentCheck, AFolderOrFileThatIsNotThereOrNotAFileIsAProblemOfItsOwn) {
    wf_test::TemporaryFolder folder;
    const fs::path f = folder.path();
    // From here the folder is built up step by step, each state getting one check further than the
    // one before.
    EXPECT_EQ(all_text(game::check_content(f / "nope")), (f / "nope").string() + ": no such assets folder\n");
    engine::files::write_all_text(f / "file", "x");
    EXPECT_EQ(all_text(game::check_content(f / "file")),
              (f / "file").string() + ": is not a folder (an assets folder holds game.json)\n");
    EXPECT_EQ(all_text(game::check_content(f)),
              (f / "game.json").string() + ": no such file: the assets folder has no game.json\n");
    // The name exists now but belongs to a folder, which must not be taken for a missing file or
    // be opened.
    fs::create_directory(f / "game.json");
    EXPECT_EQ(all_text(game::check_content(f)), (f / "game.json").string() + ": is not a regular file\n");
    fs::remove(f / "game.json");
    engine::files::write_all_text(f / "game.json", shipped_text());
    EXPECT_EQ(all_text(game::check_content(f)), "");
    // A file of any size is not read whole: past the limit it is a problem, not the memory's end.
    fs::resize_file(f / "game.json", game::kMaxContentBytes);
    EXPECT_EQ(game::check_content(f).at(0).path, "");  // read, and not JSON: a syntax error
    EXPECT_TRUE(game::check_content(f).at(0).position);
    // One byte more and the answer changes from a syntax error to the size, without a position.
    fs::resize_file(f / "game.json", game::kMaxContentBytes + 1);
    EXPECT_EQ(all_text(game::check_content(f)),
              (f / "game.json").string() +
                  ": is more than 16 MiB, far more than any game's content: is it the right file?\n");
}

// What `check` gives, run in a child process as the user `nobody` owning `folder`'s tree: for root
// the permissions below do not hold, and CI runs as root.
std::string as_nobody(const fs::path& folder, const std::function<std::string()>& check) {
    constexpr uid_t nobody = 65534;
    // The child must own the tree, because the cases set the owner's permission bits. Each failure
    // in this function returns a text that no case expects, so the test fails and shows the
    // reason.
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (::chown(entry.path().c_str(), nobody, nobody) != 0) return "chown failed";
    if (::chown(folder.c_str(), nobody, nobody) != 0) return "chown failed";
    int ends[2];
    if (::pipe(ends) != 0) return "pipe failed";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        // The group goes first: once the user is no longer root, the process may not change its
        // group.
        if (::setgid(nobody) != 0 || ::setuid(nobody) != 0) ::_exit(2);
        // The child has a copy of the parent's memory, so whatever the check captured by reference
        // is still valid here. Its result can go back only through the pipe.
        const std::string found = check();
        const bool written = ::write(ends[1], found.data(), found.size()) == ssize_t(found.size());
        ::_exit(written ? 0 : 3);
    }
    ::close(ends[1]);
    // Reads until the end of the pipe, which comes only because the parent has closed its own
    // writing end. Reading before waiting matters too: a child with more text than the pipe holds
    // would block while the parent waited for it.
    std::string found;
    char chunk[4096];
    for (ssize_t n; (n = ::read(ends[0], chunk, sizeof chunk)) > 0;) found.append(chunk, std::size_t(n));
    ::close(ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal counts as failed, as does one that could not change user (2) or
    // write its whole result (3).
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child as nobody failed";
    return found;
}

// A folder or a game.json this user may not read is said so, with its path.
TEST(ContentCheck, WhatCannotBeReadIsPermissionDenied) {
    wf_test::TemporaryFolder folder;
    const fs::path assets = folder.path() / "assets";
    fs::create_directory(assets);
    engine::files::write_all_text(assets / "game.json", shipped_text());
    const std::string file = (assets / "game.json").string();
    struct Case {
        fs::path target;
        fs::perms perms;
        std::string problem;
    };
    // On a folder, read permission alone lets its names be listed but nothing in it be reached,
    // and execute permission alone is the reverse. Both give the same message with the folder's
    // path. In the last case the parent cannot be entered, and the assets folder is still the one
    // named.
    const std::vector<Case> cases = {
        {assets / "game.json", fs::perms::none, file + ": cannot be read: permission denied\n"},
        {assets, fs::perms::owner_read, assets.string() + ": cannot be read: permission denied\n"},
        {assets, fs::perms::owner_exec, assets.string() + ": cannot be read: permission denied\n"},
        {assets, fs::perms::none, assets.string() + ": cannot be read: permission denied\n"},
        {folder.path(), fs::perms::owner_read, assets.string() + ": cannot be read: permission denied\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.string() + " " + std::to_string(int(c.perms)));
        // Put back after each case: the next one needs a readable tree, and the temporary folder
        // has to be deletable at the end.
        const fs::perms before = fs::status(c.target).permissions();
        fs::permissions(c.target, c.perms);
        const auto check = [&] { return all_text(game::check_content(assets)); };
        // Permission bits do not stop root, so the check would succeed there; any other user can
        // run it directly.
        const std::string found = ::geteuid() == 0 ? as_nobody(folder.path(), check) : check();
        fs::permissions(c.target, before);
        EXPECT_EQ(found, c.problem);
    }
}

// What the check lets through, every section's reader takes: the launch never meets content the
// check passed and then stops on it.
TEST(ContentCheck, WhatPassesTheCheckEveryReaderTakes) {
    // Made before the loading, so that its log holds whatever the readers report.
    wf_test::TestWorld world({}, wf_test::DataFolder::None);
    wf_test::TemporaryFolder assets;
    engine::files::write_all_text(assets.path() / "game.json", shipped_text());
    // The premise of the test: without it, a reader's failure below would say nothing about the
    // check.
    ASSERT_TRUE(game::check_content(assets.path()).empty());
    const auto content = game::load_content(assets.path());
    EXPECT_EQ(content->frontend.vehicles.size(), 8u);
    EXPECT_EQ(content->gameplay.levels.size(), 10u);
    // A reader might log an error and carry on with what it has, which the counts above would not
    // show.
    EXPECT_TRUE(world.log_lines("error").empty());
}

}  // namespace
