#pragma once
// The `order` form of the trace expectations: whether a list of patterns occurs among events in
// that order, other events between them allowed, and how far it got.

#include <cstddef>
#include <vector>

namespace runner {

// How many of `patterns` were found in order, from the first; all of them when it equals the size.
template <typename Event, typename Pattern, typename Matches>
std::size_t matched_in_order(const std::vector<const Event*>& events, const std::vector<Pattern>& patterns,
                             Matches matches) {
    std::size_t matched = 0;
    for (const Event* e : events)
        if (matched < patterns.size() && matches(*e, patterns[matched])) ++matched;
    return matched;
}

}  // namespace runner
