#pragma once
// What the host commands parse into: how the host stand-in answers (set-up that holds for the rest
// of the session) and an object message sent as the host sends one.

#include <optional>
#include <string>
#include <vector>

#include "standins/host/host_stand_in.h"

namespace runner::commands {

// `host video complete|skip [after S]`: the delay, when given, is 0 to kMaxScriptSeconds.
struct HostVideo {
    standins::host::VideoOutcome outcome = standins::host::VideoOutcome::Complete;
    std::optional<double> after;
};

// `host answer METHOD VALUE`
struct HostAnswer {
    std::string method;
    std::string value;
};

// `host lacks METHOD...`, `host has METHOD...`: at least one method each.
struct HostLacks {
    std::vector<std::string> methods;
};
struct HostHas {
    std::vector<std::string> methods;
};

// `message OBJECT METHOD [VALUE]`: the value is "" when none is given.
struct Message {
    std::string object;
    std::string method;
    std::string value;
};

}  // namespace runner::commands
