// Launches: the session's launch with its options, a normal relaunch and a crash. The session
// (runner/session/session.cpp) splits the script at relaunch and crash; each part runs in a
// process of its own.

#include "runner/script/commands/launches.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "runner/script/command_registry.h"

namespace runner::commands {
namespace {

// Options come in any order, and a key given twice keeps its last value. A field stays empty when
// its option is absent, which is how "not given" differs from a given value such as seed=0.
Launch parse_launch(ScriptReader& r) {
    Launch launch;
    while (!r.at_end()) {
        const std::string opt = r.word("option");
        // Splits at the first '=': "seed=4=2" has the key "seed" and the value "4=2", which the
        // digit check below then refuses.
        const auto eq = opt.find('=');
        if (eq == std::string::npos)
            r.fail("launch options are key=value (flavor=, platform=, seed=), found '" + opt + "'");
        const std::string key = opt.substr(0, eq), value = opt.substr(eq + 1);
        if (key == "flavor") {
            // An unknown name leaves the field empty, so the test after it catches a bad value as
            // well as an empty one, as in "flavor=".
            launch.flavor = flavor_named(value);
            if (!launch.flavor) r.fail("flavor is " + flavor_choices() + ", found '" + value + "'");
        } else if (key == "platform") {
            launch.platform = platform_named(value);
            if (!launch.platform) r.fail("platform is " + platform_choices() + ", found '" + value + "'");
        } else if (key == "seed") {
            // strtoull alone would take "-1" as the largest seed.
            char* end = nullptr;
            // strtoull reports overflow through errno but never clears it; without this reset, an
            // ERANGE left by an earlier call would refuse a good seed.
            errno = 0;
            const unsigned long long s = std::strtoull(value.c_str(), &end, 10);
            // The first character must be a digit because strtoull also skips blanks and takes
            // signs. The `end` test refuses "12x", where parsing stops at the x, and ERANGE
            // refuses 18446744073709551616, one above the largest seed.
            if (value.empty() || !std::isdigit(static_cast<unsigned char>(value[0])) ||
                end != value.c_str() + value.size() || errno == ERANGE)
                r.fail("seed is a whole number from 0 to 18446744073709551615, found '" + value + "'");
            launch.seed = s;
        } else {
            r.fail("unknown launch option '" + key + "' (flavor, platform, seed)");
        }
    }
    return launch;
}

// Gives no `.execute` or `.setup`: the parsed Launch is the whole result of this entry.
const CommandRegistration<Launch> launch_command{{
    .name = "launch",
    .synopsis = "launch [flavor=channel|store] [platform=android|desktop|iphone] [seed=N]",
    .summary = "start the session (implied when the script does not start with it); only the first line may launch",
    .order = 10,
    .parse = parse_launch,
}};

// Relaunch and Crash have no fields and their entries no `.parse`; the type alone tells the two
// ways of ending a launch apart.
const CommandRegistration<Relaunch> relaunch_command{{
    .name = "relaunch",
    .synopsis = "relaunch",
    .summary = "end this launch normally, launch again with the same options",
    .order = 11,
}};

const CommandRegistration<Crash> crash_command{{
    .name = "crash",
    .synopsis = "crash",
    .summary = "end this launch abruptly, as the system killing the app would; the next command runs in a new "
               "launch with the same options",
    .order = 12,
}};

}  // namespace
}  // namespace runner::commands
