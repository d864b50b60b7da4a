// The registry of script commands and expectations: every entry parses, is documented for script
// writers, and lists in a defined order; group words and near misses are found.

#include "runner/script/command_registry.h"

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
    for (const runner::CommandSpec* c : runner::all_commands()) {
        SCOPED_TRACE(c->name);
        EXPECT_FALSE(c->synopsis.empty());
        EXPECT_FALSE(c->summary.empty());
        EXPECT_TRUE(c->parse || c->name == "relaunch" || c->name == "crash" || c->name == "dump");
        EXPECT_TRUE(c->execute || c->setup || c->kind == runner::CommandKind::Relaunch ||
                    c->kind == runner::CommandKind::Crash || c->kind == runner::CommandKind::Launch);
        EXPECT_NE(docs.find("    " + c->name + " "), std::string::npos)
            << "no synopsis line in docs/session-scripts.md";
    }
    for (const runner::ExpectationSpec* e : runner::all_expectations()) {
        SCOPED_TRACE(e->name);
        EXPECT_TRUE(e->parse && e->check);
        EXPECT_NE(docs.find("expect " + e->name + " "), std::string::npos)
            << "no expect line in docs/session-scripts.md";
    }
}

TEST(CommandRegistry, EntriesListInOrderAndGroupsKnowTheirWords) {
    std::vector<std::string> names;
    for (const runner::CommandSpec* c : runner::all_commands()) names.push_back(c->name);
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names[0], "launch");
    EXPECT_EQ(names[1], "relaunch");
    EXPECT_EQ(runner::group_words("host"), (std::vector<std::string>{"video", "answer", "lacks", "has"}));
    EXPECT_TRUE(runner::group_words("press").empty());
    EXPECT_EQ(runner::find_command("host video")->kind, runner::CommandKind::HostVideo);
    EXPECT_EQ(runner::find_command("host"), nullptr);
    EXPECT_EQ(runner::find_expectation("prefs")->kind, runner::ExpectKind::PrefsEquals);
}

TEST(CommandRegistry, TheClosestWordIsAtMostTwoEditsAway) {
    const std::vector<std::string> known = {"press", "wait", "wait-for", "wait-game", "frames"};
    EXPECT_EQ(runner::closest_word("pres", known), "press");
    EXPECT_EQ(runner::closest_word("waitfor", known), "wait-for");
    EXPECT_EQ(runner::closest_word("frame", known), "frames");
    EXPECT_EQ(runner::closest_word("xyzzy", known), "");
    EXPECT_EQ(runner::closest_word("", known), "");
}

}  // namespace
