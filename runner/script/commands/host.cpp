// The host activity: how the stand-in answers (set-up that holds for the rest of the session) and
// object messages sent as the host sends them.

#include "runner/script/commands/host.h"

#include "engine/core/world.h"
#include "runner/script/command_registry.h"
#include "runner/session/launch_context.h"

namespace runner::commands {
namespace {

// Method names, blanks or commas between them.
std::vector<std::string> parse_methods(ScriptReader& r, const std::string& sub) {
    // Collects tokens to the end of the line, in order and with repeats kept. Commas only
    // separate, so "host lacks A, B" and "host lacks A B" both give {A, B}. `sub` serves only the
    // error message.
    std::vector<std::string> methods;
    while (!r.at_end()) {
        Token t = r.next();
        // Both tests count: a token whose text is "," but which is not marked as punctuation is
        // kept as a method name.
        if (t.punct && t.text == ",") continue;
        methods.push_back(t.text);
    }
    // A line holding nothing but commas also ends here, so the setups below always get at least
    // one name.
    if (methods.empty()) r.fail("host " + sub + " needs at least one method");
    return methods;
}

const CommandRegistration<HostVideo> host_video_command{{
    .name = "host video",
    .synopsis = "host video complete|skip [after S]",
    .summary = "how the host answers the next rewarded videos",
    .order = 40,
    .parse =
        [](ScriptReader& r) {
            const std::string outcome = r.one_of("host video", {"complete", "skip"});
            HostVideo video;
            // `one_of` was given just these two words, so whatever is not "complete" is taken as
            // Skip.
            video.outcome =
                outcome == "complete" ? standins::host::VideoOutcome::Complete : standins::host::VideoOutcome::Skip;
            if (!r.at_end()) {
                // "host video skip after 3" sets the delay to 3, while "host video skip 3" fails
                // at the 3, because a bare number is not taken as a delay.
                if (!r.accept("after"))
                    r.fail("host video " + outcome + " takes 'after S' for its delay, found " + r.found());
                video.after = r.seconds("seconds");
            }
            return video;
        },
    .setup =
        [](LaunchSetup& s, const HostVideo& video) {
            // The default delay is filled in here and not while parsing, so a HostVideo still
            // tells "no delay given" from "after 0": the first gets kDefaultVideoDelay, the second
            // stays 0.
            s.host.set_video_outcome(video.outcome,
                                     video.after.value_or(standins::host::HostStandIn::kDefaultVideoDelay));
        },
}};

const CommandRegistration<HostAnswer> host_answer_command{{
    .name = "host answer",
    .synopsis = "host answer METHOD VALUE",
    .summary = "what SetEmail, SetPolicy or SetMoreGame answer",
    .order = 41,
    .parse =
        [](ScriptReader& r) {
            HostAnswer answer;
            answer.method = r.word("method");
            answer.value = r.value("the answer's value");
            return answer;
        },
    .setup = [](LaunchSetup& s, const HostAnswer& answer) { s.host.set_answer(answer.method, answer.value); },
}};

const CommandRegistration<HostLacks> host_lacks_command{{
    .name = "host lacks",
    .synopsis = "host lacks METHOD...",
    .summary = "the host has no such method: calls to it fail",
    .order = 42,
    .parse = [](ScriptReader& r) { return HostLacks{parse_methods(r, "lacks")}; },
    .setup =
        [](LaunchSetup& s, const HostLacks& lacks) {
            for (const auto& m : lacks.methods) s.host.remove_method(m);
        },
}};

const CommandRegistration<HostHas> host_has_command{{
    .name = "host has",
    .synopsis = "host has METHOD...",
    .summary = "the host has the method again",
    .order = 43,
    .parse = [](ScriptReader& r) { return HostHas{parse_methods(r, "has")}; },
    .setup =
        [](LaunchSetup& s, const HostHas& has) {
            for (const auto& m : has.methods) s.host.add_method(m);
        },
}};

// Unlike the `host` commands, this one has an `.execute`: it acts on the running world at its
// place in the script.
const CommandRegistration<Message> message_command{{
    .name = "message",
    .synopsis = "message OBJECT METHOD [VALUE]",
    .summary = "the host sends an object message (delivered next frame)",
    .order = 44,
    .parse =
        [](ScriptReader& r) {
            Message message;
            message.object = r.word("object name");
            message.method = r.word("method");
            // Checked before the value is read, so that "message Obj Method(5)" gets this advice
            // and the parenthesis is not taken for the start of a value.
            if (r.peek_punct("("))
                r.fail(
                    "a method name takes no parentheses: write message OBJECT METHOD VALUE, the value after a blank");
            if (!r.at_end()) message.value = r.value("the message's value");
            return message;
        },
    .execute =
        [](LaunchContext& launch, const Message& message) {
            launch.world().send_message(message.object, message.method, message.value);
            // The message is delivered in the next frame, so that frame runs here; the command
            // after this one then finds the message already handled.
            launch.world().step_frame();
        },
}};

}  // namespace
}  // namespace runner::commands
