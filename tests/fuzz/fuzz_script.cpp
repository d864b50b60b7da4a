// Session scripts: any text either parses or is refused with a ScriptError that names the file
// and line; nothing else may escape. What parses keeps the promises the runner relies on: one
// launch, at the start, and every time and count finite and within its bound.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "runner/script/script.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    runner::Script script;
    try {
        script = runner::parse_script(text, "fuzz.session");
    } catch (const runner::ScriptError& e) {
        wf_fuzz::check(std::string(e.what()).rfind("fuzz.session:", 0) == 0, "a script error names the file", e.what());
        return 0;
    }
    wf_fuzz::check(!script.commands.empty() && script.commands.front().kind == runner::CommandKind::Launch,
                   "a session starts with a launch");
    for (std::size_t i = 0; i < script.commands.size(); ++i) {
        const runner::Command& c = script.commands[i];
        wf_fuzz::check(i == 0 || c.kind != runner::CommandKind::Launch, "launch only starts a session", c.text);
        wf_fuzz::check(std::isfinite(c.number), "numbers are finite", c.text);
        switch (c.kind) {
            case runner::CommandKind::Frames:
                wf_fuzz::check(c.number >= 0 && c.number <= 86400.0 * 60, "frame counts are bounded", c.text);
                break;
            case runner::CommandKind::Wait:
            case runner::CommandKind::WaitGame:
            case runner::CommandKind::WaitFor:
                wf_fuzz::check(c.number >= 0 && c.number <= 86400, "waits are bounded", c.text);
                break;
            case runner::CommandKind::HostVideo:
                wf_fuzz::check(c.number == -1 || (c.number >= 0 && c.number <= 86400), "delays are bounded", c.text);
                break;
            case runner::CommandKind::Set:
                wf_fuzz::check(!c.args.empty() && c.args.size() % 3 == 0, "set has a type, a key and a value per write",
                               c.text);
                for (std::size_t w = 0; w + 2 < c.args.size(); w += 3) {
                    const std::string& value = c.args[w + 2];
                    if (c.args[w] == "string") continue;
                    char* end = nullptr;
                    std::strtod(value.c_str(), &end);
                    wf_fuzz::check(!value.empty() && end == value.c_str() + value.size(), "a number is the whole value",
                                   c.text);
                }
                break;
            case runner::CommandKind::Press:
            case runner::CommandKind::Mark: wf_fuzz::check(c.args.size() == 1, "one name", c.text); break;
            default: break;
        }
    }
    return 0;
}
