#pragma once
// "Expect this": the expectation a click on a trace event of the inspector's timeline asks for,
// one that holds for the session as it stands. A host call gives the count of its method's calls
// in this launch, an SDK call or callback the count of its kind, an analytics event the count of
// its name on its service, a log line that the log has it, a settings write the value the store
// holds (for the key's last write), the load of the active scene that it is the active scene.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/trace.h"

namespace runner::inspector {

struct EventExpectation {
    std::string line;  // "expect calls count ShowVideo == 2"; "" when there is none
    std::string why;   // when there is none: why
};

// `trace` is the whole session's, `launch_start` where the running launch's events begin, and
// `active_scene` the name of the active scene now. Trace expectations without a mark look at the
// running launch, so an event of an earlier launch has none.
EventExpectation expectation_for_event(const std::vector<engine::TraceEvent>& trace, std::size_t index,
                                       std::size_t launch_start, const std::string& active_scene);

}  // namespace runner::inspector
