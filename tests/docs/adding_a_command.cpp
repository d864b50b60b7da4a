// The example command of docs/session-scripts.md, built into this program from the page: it is
// registered, listed, parsed into its own type, refuses what its parser refuses, and does what its
// summary says in a session.

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include <stdlib.h>

#include "runner/script/command_registry.h"
#include "runner/script/script.h"
#include "runner/session/session.h"

namespace {

// Failed checks are counted instead of ending the run, so one run prints every mismatch; main
// turns the count into the exit status.
int failures = 0;

void check(bool ok, const std::string& what) {
    if (ok) return;
    std::fprintf(stderr, "FAILED: %s\n", what.c_str());
    ++failures;
}

}  // namespace

int main() {
    const runner::CommandSpec* desc = runner::find_command("settings copy");
    check(desc != nullptr, "the example registers `settings copy`");
    // Unlike a failed check, a missing command ends the program here, because the next line
    // dereferences desc.
    if (!desc) return 1;
    check(desc->synopsis == "settings copy FROM TO", "its synopsis is listed");
    check(runner::group_words("settings") == std::vector<std::string>{"copy"}, "it is the word copy of a group");

    try {
        // The parser is expected to throw, so the failing check after this call is reached only if
        // the copy onto itself was accepted.
        runner::parse_script("launch\nsettings copy A A\n", "t.session");
        check(false, "a copy onto itself is refused");
    } catch (const runner::ScriptError& e) {
        // The message itself is the label, so a mismatch prints what the parser really said.
        check(std::string(e.what()) == "t.session:2: settings copy takes two keys, found 'A' twice", e.what());
    }

    const runner::Script script = runner::parse_script(
        "launch\n"
        "set int A 5\n"
        "settings copy A B\n"
        "expect prefs B == 5\n"
        "settings copy Missing C\n",
        "t.session");
    // A writable array, since mkdtemp replaces the XXXXXX in place with the name it created.
    char folder[] = "/tmp/wf-docs-example-XXXXXX";
    if (!::mkdtemp(folder)) return 1;
    runner::SessionOptions options;
    options.data_folder = folder;
    options.format = runner::TraceFormat::None;
    std::ostringstream out;
    const runner::SessionResult result = runner::run_session(script, options, out);
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing before the results are checked.
    std::filesystem::remove_all(folder, ec);
    check(!result.crashed, "the session runs: " + result.crash_report);
    check(result.expectations.size() == 2, "one expectation and one failed step are reported");
    // check() returns even on failure, so the size is tested again before indexing.
    if (result.expectations.size() == 2) {
        check(result.expectations[0].line == 4 && result.expectations[0].passed, "the copy is in the store");
        check(result.expectations[1].line == 5 && !result.expectations[1].passed &&
                  result.expectations[1].report.starts_with("the settings store has no Missing"),
              "a missing key is a failed step: " + result.expectations[1].report);
    }
    if (failures == 0) std::printf("the example command of docs/session-scripts.md compiles and works\n");
    return failures == 0 ? 0 : 1;
}
