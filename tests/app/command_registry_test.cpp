// The registry of script commands and expectations: every entry parses, is documented for script
// writers, and lists in a defined order; group words and near misses are found.

#include "app/command_registry.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace {

std::string read_docs() {
    std::ifstream in(std::string(WF_SOURCE_DIR) + "/docs/session-scripts.md");
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A command that a script writer cannot look up is as good as missing: each entry's first word
// (and a group's word) appears in the language's page as code.
TEST(CommandRegistry, EveryEntryIsDocumentedForScriptWriters) {
    const std::string docs = read_docs();
    ASSERT_FALSE(docs.empty());
    for (const app::CommandSpec* c : app::all_commands()) {
        SCOPED_TRACE(c->name);
        EXPECT_FALSE(c->synopsis.empty());
        EXPECT_FALSE(c->summary.empty());
        EXPECT_TRUE(c->parse || c->name == "relaunch" || c->name == "crash" || c->name == "dump");
        EXPECT_TRUE(c->execute || c->setup || c->kind == app::CommandKind::Relaunch ||
                    c->kind == app::CommandKind::Crash || c->kind == app::CommandKind::Launch);
        EXPECT_NE(docs.find("    " + c->name + " "), std::string::npos) << "no synopsis line in docs/session-scripts.md";
    }
    for (const app::ExpectationSpec* e : app::all_expectations()) {
        SCOPED_TRACE(e->name);
        EXPECT_TRUE(e->parse && e->check);
        EXPECT_NE(docs.find("expect " + e->name + " "), std::string::npos) << "no expect line in docs/session-scripts.md";
    }
}

TEST(CommandRegistry, EntriesListInOrderAndGroupsKnowTheirWords) {
    std::vector<std::string> names;
    for (const app::CommandSpec* c : app::all_commands()) names.push_back(c->name);
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names[0], "launch");
    EXPECT_EQ(names[1], "relaunch");
    EXPECT_EQ(app::group_words("host"), (std::vector<std::string>{"video", "answer", "lacks", "has"}));
    EXPECT_TRUE(app::group_words("press").empty());
    EXPECT_EQ(app::find_command("host video")->kind, app::CommandKind::HostVideo);
    EXPECT_EQ(app::find_command("host"), nullptr);
    EXPECT_EQ(app::find_expectation("prefs")->kind, app::ExpectKind::PrefsEquals);
}

TEST(CommandRegistry, TheClosestWordIsAtMostTwoEditsAway) {
    const std::vector<std::string> known = {"press", "wait", "wait-for", "wait-game", "frames"};
    EXPECT_EQ(app::closest_word("pres", known), "press");
    EXPECT_EQ(app::closest_word("waitfor", known), "wait-for");
    EXPECT_EQ(app::closest_word("frame", known), "frames");
    EXPECT_EQ(app::closest_word("xyzzy", known), "");
    EXPECT_EQ(app::closest_word("", known), "");
}

}  // namespace
