// The registry of script commands and expectations: every entry parses, is documented for script
// writers, and lists in a defined order; group words and near misses are found.

#include "runner/script/command_registry.h"
#include "runner/script/known_names.h"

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
        EXPECT_TRUE(c->parse);
        // Only the launches' entries do nothing themselves: the session splits the script at them.
        EXPECT_TRUE(c->execute || c->setup || c->name == "launch" || c->name == "relaunch" || c->name == "crash");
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
    ASSERT_TRUE(runner::find_command("host video"));
    EXPECT_EQ(runner::find_command("host video")->name, "host video");
    EXPECT_EQ(runner::find_command("host"), nullptr);
    ASSERT_TRUE(runner::find_expectation("prefs"));
    EXPECT_EQ(runner::find_expectation("prefs")->name, "prefs");
    EXPECT_EQ(runner::find_expectation("nothing"), nullptr);
}

// A typed entry as the registry keeps it, here without registering it: its parse gives data of its
// own type, its validation speaks with the command's file and line, and a command holding another
// entry's data is a fault of the program.
struct Repeat {
    std::string word;
    int times = 1;
};

runner::CommandSpec repeat_spec() {
    return runner::detail::command_spec(runner::CommandEntry<Repeat>{
        .name = "repeat",
        .synopsis = "repeat WORD [N]",
        .summary = "a test entry",
        .parse =
            [](runner::ScriptReader& r) {
                Repeat repeat{r.word("word")};
                if (!r.at_end()) repeat.times = r.integer("times");
                return repeat;
            },
        .validate =
            [](const Repeat& repeat, const runner::LaunchSettings& launch) {
                if (launch.platform == engine::PlatformKind::IPhone && repeat.times > 1)
                    return std::string("an iPhone repeats nothing");
                return std::string();
            },
        .once_per_session = true,
    });
}

runner::Command repeat_command(const runner::CommandSpec& desc, const std::string& text, int line) {
    runner::ScriptReader r(text, "t.session", line);
    r.word("command");
    runner::Command c;
    c.file = "t.session";
    c.line = line;
    c.text = text;
    c.desc = &desc;
    c.data = desc.parse(r);
    return c;
}

TEST(CommandRegistry, ATypedEntryParsesIntoItsOwnTypeAndValidatesWithItsLine) {
    const runner::CommandSpec desc = repeat_spec();
    EXPECT_FALSE(desc.execute);
    EXPECT_FALSE(desc.setup);
    const runner::Command twice = repeat_command(desc, "repeat hello 2", 3);
    ASSERT_TRUE(twice.is<Repeat>());
    EXPECT_EQ(twice.get<Repeat>()->word, "hello");
    EXPECT_EQ(twice.get<Repeat>()->times, 2);
    EXPECT_EQ(twice.get<int>(), nullptr);

    runner::Script script{"t.session", {twice}};
    EXPECT_NO_THROW(runner::check_script(script, {}));
    try {
        runner::check_script(script, {engine::PlatformKind::IPhone, game::Flavor::Channel});
        ADD_FAILURE() << "no error";
    } catch (const runner::ScriptError& e) {
        EXPECT_STREQ(e.what(), "t.session:3: an iPhone repeats nothing");
    }
    script.commands.push_back(repeat_command(desc, "repeat again", 5));
    try {
        runner::check_script(script, {});
        ADD_FAILURE() << "no error";
    } catch (const runner::ScriptError& e) {
        EXPECT_STREQ(e.what(), "t.session:5: repeat comes once in a session, and line 3 has it already");
    }

    // A command whose data is not its entry's is refused rather than read as the wrong type.
    runner::Command wrong = twice;
    wrong.data = runner::EntryData::of(42);
    EXPECT_THROW(desc.validate(wrong, {}), std::logic_error);
}

}  // namespace

namespace {

// The names a script uses are checked against what the build can hold before anything runs: a
// name nothing can have is a script error with the likeliest name it meant (case first, then a
// few edits); a name the expectation can hold without is not checked.
TEST(CommandRegistry, NamesNoSceneCanHoldAreScriptErrorsWithASuggestion) {
    runner::KnownNames known;
    known.scenes = {"Entry", "MainMenu"};
    known.objects = {"Canvas", "StartButton", "Text"};
    known.classes = {"BadWordTest"};
    int looks = 0;
    const runner::KnownNamesSource source = [&](const runner::LaunchSettings&) {
        ++looks;
        return &known;
    };
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"press StartButon", "t.session:2: no object of the build is named 'StartButon'; did you mean 'StartButton'?"},
        {"press! startbutton",
         "t.session:2: no object of the build is named 'startbutton'; did you mean 'StartButton'?"},
        {"toggle Qwertyuiop on",
         "t.session:2: no object of the build is named 'Qwertyuiop' (and none has a similar name)"},
        {"wait-for scene MainMenuu within 1",
         "t.session:2: no scene 'MainMenuu' in the build; did you mean 'MainMenu'? (its scenes: Entry, MainMenu)"},
        {"load Menu", "t.session:2: no scene 'Menu' in the build (its scenes: Entry, MainMenu)"},
        {"expect text Canvas/Txt == \"a\"",
         "t.session:2: no object of the build is named 'Txt' (in 'Canvas/Txt'); did you mean 'Text'?"},
        {"expect object Ghost exists",
         "t.session:2: no object of the build is named 'Ghost' (and none has a similar name)"},
        {"call BadWordTst HaveBadWord \"a\"",
         "t.session:2: no object or class of the build is named 'BadWordTst'; did you mean 'BadWordTest'? (the "
         "classes scripts call by name: BadWordTest)"},
        {"call BadWordTest HaveBadWord object(Txet)",
         "t.session:2: no object of the build is named 'Txet'; did you mean 'Text'?"},
        {"expect health Rival > 0",
         "t.session:2: no object of the build is named 'Rival' (and none has a similar name)"},
        // Names that are all right, or need not exist.
        {"press StartButton", ""},
        {"expect active Canvas/Text", ""},
        {"expect object Ghost absent", ""},
        {"expect object Ghost not exists", ""},
        {"expect health player > 0", ""},
        {"call BadWordTest HaveBadWord \"a\"", ""},
        {"message Ghost Anything", ""},
        {"expect scene MainMenu", ""},
    };
    for (const auto& [line, message] : cases) {
        SCOPED_TRACE(line);
        const runner::Script script = runner::parse_script("launch\n" + line + "\n", "t.session");
        try {
            runner::check_script(script, {}, source);
            EXPECT_EQ(message, "");
        } catch (const runner::ScriptError& e) {
            EXPECT_EQ(e.what(), message);
        }
    }
    // Without a source, or when the build cannot be looked at, nothing is checked.
    const runner::Script misspelt = runner::parse_script("launch\npress StartButon\n", "t.session");
    EXPECT_NO_THROW(runner::check_script(misspelt, {}));
    EXPECT_NO_THROW(runner::check_script(
        misspelt, {}, [](const runner::LaunchSettings&) { return static_cast<const runner::KnownNames*>(nullptr); }));
    EXPECT_GT(looks, 0);
}

}  // namespace
