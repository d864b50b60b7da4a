// The host activity: how the stand-in answers (set-up that holds for the rest of the session) and
// object messages sent as the host sends them.

#include "engine/core/world.h"
#include "runner/script/command_registry.h"
#include "runner/session/launch_context.h"
#include "standins/host/host_stand_in.h"

namespace runner {
namespace {

// Method names, blanks or commas between them.
void parse_methods(ScriptReader& r, Command& c, const std::string& sub) {
    while (!r.at_end()) {
        Token t = r.next();
        if (t.punct && t.text == ",") continue;
        c.args.push_back(t.text);
    }
    if (c.args.empty()) r.fail("host " + sub + " needs at least one method");
}

const CommandRegistration host_video_command{{
    .name = "host video",
    .synopsis = "host video complete|skip [after S]",
    .summary = "how the host answers the next rewarded videos",
    .kind = CommandKind::HostVideo,
    .order = 40,
    .parse =
        [](ScriptReader& r, Command& c) {
            const std::string outcome = r.one_of("host video", {"complete", "skip"});
            c.flag = outcome == "complete";
            c.number = -1;
            if (!r.at_end()) {
                if (!r.accept("after"))
                    r.fail("host video " + outcome + " takes 'after S' for its delay, found " + r.found());
                c.number = r.seconds("seconds");
            }
        },
    .setup =
        [](LaunchSetup& s, const Command& c) {
            s.host.set_video_outcome(
                c.flag ? standins::host::VideoOutcome::Complete : standins::host::VideoOutcome::Skip,
                c.number >= 0 ? c.number : standins::host::HostStandIn::kDefaultVideoDelay);
        },
}};

const CommandRegistration host_answer_command{{
    .name = "host answer",
    .synopsis = "host answer METHOD VALUE",
    .summary = "what SetEmail, SetPolicy or SetMoreGame answer",
    .kind = CommandKind::HostAnswer,
    .order = 41,
    .parse =
        [](ScriptReader& r, Command& c) {
            c.args.push_back(r.word("method"));
            c.args.push_back(r.value("the answer's value"));
        },
    .setup = [](LaunchSetup& s, const Command& c) { s.host.set_answer(c.args[0], c.args[1]); },
}};

const CommandRegistration host_lacks_command{{
    .name = "host lacks",
    .synopsis = "host lacks METHOD...",
    .summary = "the host has no such method: calls to it fail",
    .kind = CommandKind::HostLacks,
    .order = 42,
    .parse = [](ScriptReader& r, Command& c) { parse_methods(r, c, "lacks"); },
    .setup =
        [](LaunchSetup& s, const Command& c) {
            for (const auto& m : c.args) s.host.remove_method(m);
        },
}};

const CommandRegistration host_has_command{{
    .name = "host has",
    .synopsis = "host has METHOD...",
    .summary = "the host has the method again",
    .kind = CommandKind::HostHas,
    .order = 43,
    .parse = [](ScriptReader& r, Command& c) { parse_methods(r, c, "has"); },
    .setup =
        [](LaunchSetup& s, const Command& c) {
            for (const auto& m : c.args) s.host.add_method(m);
        },
}};

const CommandRegistration message_command{{
    .name = "message",
    .synopsis = "message OBJECT METHOD [VALUE]",
    .summary = "the host sends an object message (delivered next frame)",
    .kind = CommandKind::Message,
    .order = 44,
    .parse =
        [](ScriptReader& r, Command& c) {
            c.args.push_back(r.word("object name"));
            c.args.push_back(r.word("method"));
            if (r.peek_punct("("))
                r.fail(
                    "a method name takes no parentheses: write message OBJECT METHOD VALUE, the value after a blank");
            c.args.push_back(r.at_end() ? std::string() : r.value("the message's value"));
        },
    .execute =
        [](LaunchContext& launch, const Command& c) {
            launch.world().send_message(c.args[0], c.args[1], c.args[2]);
            launch.world().step_frame();
        },
}};

}  // namespace
}  // namespace runner
