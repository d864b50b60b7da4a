// Session scripts: any text either parses or is refused with a ScriptError that names the file
// and line; nothing else may escape. What parses keeps the promises the runner relies on: one
// launch, at the start, every command holding data of its own entry, and every time and count
// finite and within its bound.

#include <cmath>
#include <cstdint>
#include <string>
#include <variant>

#include "runner/script/command_registry.h"
#include "runner/script/commands/host.h"
#include "runner/script/commands/launches.h"
#include "runner/script/commands/state.h"
#include "runner/script/commands/time.h"
#include "runner/script/script.h"
#include "runner/script/script_reader.h"
#include "support.h"

namespace {

// Both ends are included, so 0 and exactly kMaxScriptSeconds pass, while a NaN or an infinity
// fails at isfinite.
bool bounded_seconds(double s) { return std::isfinite(s) && s >= 0 && s <= runner::kMaxScriptSeconds; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    runner::Script script;
    try {
        // Only ScriptError is caught, so an exception of another type leaves the function and ends
        // the run as a crash.
        script = runner::parse_script(text, "fuzz.session");
    } catch (const runner::ScriptError& e) {
        // rfind with position 0 can match at the start only, which makes this a prefix test: "x
        // fuzz.session:" fails it.
        wf_fuzz::check(std::string(e.what()).rfind("fuzz.session:", 0) == 0, "a script error names the file", e.what());
        return 0;
    }
    namespace commands = runner::commands;
    // The empty test has to come first, because front() on an empty vector is undefined. A text
    // without commands must therefore be refused by the parser, not returned as an empty script.
    wf_fuzz::check(!script.commands.empty() && script.commands.front().is<commands::Launch>(),
                   "a session starts with a launch");
    for (std::size_t i = 0; i < script.commands.size(); ++i) {
        const runner::Command& c = script.commands[i];
        wf_fuzz::check(c.desc != nullptr, "a command has its entry", c.text);
        // Index 0 is exempt because the check above has already proved it a launch; a launch at
        // any later index fails.
        wf_fuzz::check(i == 0 || !c.is<commands::Launch>(), "launch only starts a session", c.text);
        // get gives null when the command holds another type, so each block below applies to its
        // own kind of command and the rest fall through.
        if (const auto* frames = c.get<commands::Frames>())
            wf_fuzz::check(frames->count >= 0 && frames->count <= runner::kMaxScriptFrames, "frame counts are bounded",
                           c.text);
        if (const auto* wait = c.get<commands::Wait>())
            wf_fuzz::check(bounded_seconds(wait->seconds), "waits are bounded", c.text);
        if (const auto* wait = c.get<commands::WaitGame>())
            wf_fuzz::check(bounded_seconds(wait->seconds), "waits are bounded", c.text);
        if (const auto* wait = c.get<commands::WaitFor>()) {
            wf_fuzz::check(bounded_seconds(wait->within), "waits are bounded", c.text);
            wf_fuzz::check(wait->expectation.desc != nullptr, "a wait has its expectation", c.text);
        }
        if (const auto* expect = c.get<commands::Expect>())
            wf_fuzz::check(expect->expectation.desc != nullptr, "an expect has its expectation", c.text);
        // The delay is optional: a command without one passes, and one that is present obeys the
        // same bound as the waits.
        if (const auto* video = c.get<commands::HostVideo>())
            wf_fuzz::check(!video->after || bounded_seconds(*video->after), "delays are bounded", c.text);
        if (const auto* set = c.get<commands::Set>()) {
            wf_fuzz::check(!set->writes.empty(), "set has a write", c.text);
            // A write's value is a variant, and only its float alternative can be NaN or infinite,
            // so the others are skipped.
            for (const commands::SettingsWrite& w : set->writes)
                if (const float* f = std::get_if<float>(&w.value))
                    wf_fuzz::check(std::isfinite(*f), "a float value is finite", c.text);
        }
    }
    return 0;
}
