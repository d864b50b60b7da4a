// The script's commands and expectations for a level: which lines they take and the errors they
// report with file and line before anything runs. What they do in a level is shown by the
// session scripts (tests/sessions/level_*.session, driving_controls.session).

#include <gtest/gtest.h>

#include "runner/script/command_registry.h"
#include "runner/script/script.h"

namespace {

// Two tables face each other here, lines the parser takes and lines it refuses, and each line is
// parsed as the second line of a small script. No session is started. For an accepted line only
// the command's name is checked, not the values it carries; for a refused one the complete message
// is compared.
TEST(LevelCommands, TheirLinesParse) {
    // Several values sit on the edge of what is allowed, such as throttle 1, steer -1 and brake 1,
    // so a limit that shut out its own end would fail here. All expectations share the name
    // `expect`, whatever they ask about.
    const std::pair<const char*, const char*> cases[] = {
        {"drive throttle 1", "drive"},
        {"drive throttle -0.5 steer 1 for 2", "drive"},
        {"drive brake 1 for 0.5", "drive"},
        {"drive steer -1", "drive"},
        {"drive release", "drive"},
        {"touch gas down", "touch"},
        {"touch right up", "touch"},
        {"wheel -90", "wheel"},
        {"wheel release", "wheel"},
        {"stick 0.5 -1", "stick"},
        {"stick release", "stick"},
        {"tilt -0.25", "tilt"},
        {"autopilot checkpoints", "autopilot"},
        {"autopilot ram", "autopilot"},
        {"autopilot both", "autopilot"},
        {"autopilot off", "autopilot"},
        {"expect health player == 100", "expect"},
        {"expect health \"RivalTaxi(Clone)\" < 30", "expect"},
        {"expect rivals >= 2", "expect"},
        {"expect checkpoint != 0", "expect"},
        {"expect checkpoints == 3", "expect"},
        {"expect time-left <= 10.5", "expect"},
        {"expect position player near 0 -40 within 0.5", "expect"},
        {"wait-for health player < 50 within 60", "wait-for"},
    };
    for (const auto& [line, name] : cases) {
        SCOPED_TRACE(line);
        const runner::Script s = runner::parse_script(std::string("launch\n") + line + "\n", "t.session");
        // ASSERT, because the next line indexes the second command.
        ASSERT_EQ(s.commands.size(), 2u);
        EXPECT_EQ(s.commands[1].name(), name);
    }
}

TEST(LevelCommands, TheirErrorsNameFileAndLine) {
    // `drive for 2` gets the same message as a bare `drive`, since a duration alone moves no
    // control. Brake starts at 0 while throttle and steer go down to -1, so -0.5 is refused for
    // the brake only. `wheel release now` shows that words left over after a complete command are
    // an error.
    const std::pair<const char*, const char*> cases[] = {
        {"drive", "t.session:2: drive takes at least one of throttle, brake and steer, or release"},
        {"drive for 2", "t.session:2: drive takes at least one of throttle, brake and steer, or release"},
        {"drive gas 1", "t.session:2: drive takes throttle, brake, steer and for, found 'gas'"},
        {"drive throttle 2", "t.session:2: throttle is from -1 to 1, found 2"},
        {"drive brake -0.5", "t.session:2: brake is from 0 to 1, found -0.5"},
        {"drive steer left", "t.session:2: expected a number for steer, found 'left'"},
        {"drive throttle 1 for -3", "t.session:2: seconds are not negative, found '-3'"},
        {"touch horn down", "t.session:2: touch takes gas, brake, left or right, found 'horn'"},
        {"touch gas hold", "t.session:2: touch takes down or up, found 'hold'"},
        {"touch", "t.session:2: missing gas, brake, left or right"},
        {"wheel 200", "t.session:2: wheel angle is from -180 to 180, found 200"},
        {"stick 0.5", "t.session:2: missing stick y"},
        {"stick 1.5 0", "t.session:2: stick x is from -1 to 1, found 1.5"},
        {"tilt 2", "t.session:2: tilt is from -1 to 1, found 2"},
        {"autopilot home", "t.session:2: autopilot takes checkpoints, ram, both or off, found 'home'"},
        {"autopilot", "t.session:2: missing checkpoints, ram, both or off"},
        {"wheel release now", "t.session:2: unexpected 'now' at the end of the line"},
        {"expect health player 100", "t.session:2: expected one of ==, !=, <, <=, > and >=, found '100'"},
        {"expect rivals == two", "t.session:2: expected a number for number, found 'two'"},
        {"expect position player at 0 0 within 1", "t.session:2: expected 'near', found 'at'"},
        {"expect position player near 0 0 within -1", "t.session:2: the distance is not negative, found -1"},
    };
    for (const auto& [line, message] : cases) {
        SCOPED_TRACE(line);
        try {
            runner::parse_script(std::string("launch\n") + line + "\n", "t.session");
            // Reached only when the line parsed. The failure is recorded without leaving the loop,
            // so the remaining lines are still tried.
            ADD_FAILURE() << "no error";
        } catch (const runner::ScriptError& e) {
            // Both sides are C strings; EXPECT_STREQ compares their text, where EXPECT_EQ would
            // compare the pointers.
            EXPECT_STREQ(e.what(), message);
        }
    }
}

}  // namespace
