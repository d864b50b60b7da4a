#pragma once
// What the expectations on the trace parse into: host calls, log lines, analytics events and the
// URLs the game opened, in this launch or since a mark.

#include <optional>
#include <string>
#include <vector>

#include "runner/script/script.h"

namespace runner::expectations {

// `calls [since LABEL] == M1, M2(...) | calls [since LABEL] count M == N`
struct Calls {
    std::string since;                   // a label, or "" for this launch
    std::optional<std::string> counted;  // `count M == N`: the method M
    int count = 0;
    std::vector<CallPattern> calls;  // else: exactly these, in order
};

// `log [since LABEL] has|lacks "TEXT"`
struct Log {
    std::string since;
    bool has = true;
    std::string text;
};

// `analytics [since LABEL] == E1, E2 | ... count E == N | ... order E1, E2`
struct Analytics {
    enum class Form { Exactly, Count, Order };
    std::string since;
    Form form = Form::Exactly;
    std::string counted;             // Count: the item
    int count = 0;                   // Count: N
    std::vector<std::string> names;  // Exactly and Order (at least one for Order)
};

// `opened [since LABEL] URL | opened [since LABEL] count URL == N`: URL as written (quoted when
// it holds a blank, a comma or a parenthesis); one that ends in `*` matches every URL it begins.
struct Opened {
    std::string since;
    std::string url;
    bool counted = false;
    int count = 0;
};

}  // namespace runner::expectations
