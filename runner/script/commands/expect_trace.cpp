// Expectations on the trace: host calls, log lines and analytics events, in this launch or since
// a mark.

#include "runner/script/commands/expect_trace.h"

#include <map>

#include "runner/report/report_text.h"
#include "runner/script/command_registry.h"
#include "runner/session/launch_context.h"
#include "runner/session/trace_order.h"

namespace runner::expectations {
namespace {

// Renders a call for the report as name, parenthesis, arguments joined by bare commas, so a failed
// `calls ==` shows its arguments in the layout a script uses to match them.
std::string describe_call(const engine::TraceEvent& e) {
    std::string s = e.name + "(";
    for (std::size_t i = 0; i < e.args.size(); ++i) s += (i ? "," : "") + quote_bytes(e.args[i]);
    return s + ")";
}

// Reads the optional `since LABEL` first, because it stands before either form. After that,
// `counted` being set is what tells calls_hold which form was written: `calls` is left empty by
// the count form, and `count` stays 0 in the list form.
Calls parse_calls(ScriptReader& r) {
    Calls e;
    e.since = r.since();
    if (r.accept("count")) {
        e.counted = r.word("method name");
        // `count SetEmail() == 1` reads like a call; the count takes the name alone.
        if (r.peek_punct("("))
            r.fail("a method name takes no parentheses after count: write calls count " + *e.counted + " == N");
        r.expect_word("==");
        e.count = r.integer("count");
    } else {
        r.expect_word("==");
        e.calls = r.call_list();
    }
    return e;
}

// Both forms look at host calls from the index of the mark onwards; the other kinds of trace event
// are skipped, so a log line between two calls does not break their order. `found` is filled
// whether or not the expectation holds.
bool calls_hold(LaunchContext& launch, const Calls& x, std::string& found) {
    const auto& events = launch.events();
    const std::size_t from = launch.since_index(x.since);
    if (x.counted) {
        int n = 0;
        for (std::size_t i = from; i < events.size(); ++i)
            if (events[i].kind == engine::TraceKind::HostCall && events[i].name == *x.counted) ++n;
        found = std::to_string(n) + " calls of " + *x.counted;
        return n == x.count;
    }
    // Pointers into the launch's own events, gathered so that call number i can be set against
    // pattern number i. They are used up before this function returns.
    std::vector<const engine::TraceEvent*> calls;
    for (std::size_t i = from; i < events.size(); ++i)
        if (events[i].kind == engine::TraceKind::HostCall) calls.push_back(&events[i]);
    // The sizes are compared first, which keeps x.calls[i] in range below. With nothing written
    // after ==, both sizes must be 0, so a single host call makes the expectation fail.
    bool equal = calls.size() == x.calls.size();
    for (std::size_t i = 0; equal && i < calls.size(); ++i) {
        if (calls[i]->name != x.calls[i].method) equal = false;
        // Arguments count only when the pattern was written with parentheses. A bare `SetEmail`
        // accepts a call with whatever arguments, while one with an argument list needs the same
        // number of arguments, equal and in the same order.
        if (x.calls[i].args && *x.calls[i].args != calls[i]->args) equal = false;
    }
    found.clear();
    // The report lists the calls that were made, not just the first that differs, since one
    // missing call shifts those behind it.
    for (std::size_t i = 0; i < calls.size(); ++i) found += (i ? ", " : "") + describe_call(*calls[i]);
    if (calls.empty()) found = "no host calls";
    return equal;
}

// The `order` values 40 to 43 follow the sequence of the registrations in this file.
const ExpectationRegistration<Calls> calls_expectation{{
    .name = "calls",
    .synopsis = "calls [since LABEL] == M1, M2, ... | calls [since LABEL] count M == N",
    .summary = "exactly these host calls, in order (an item is a method name, or Method(\"a\",\"b\",\"\") to match "
               "its arguments too; nothing after == means no calls at all), or N calls of method M",
    .order = 40,
    .parse = parse_calls,
    .check = calls_hold,
}};

const ExpectationRegistration<Log> log_expectation{{
    .name = "log",
    .synopsis = "log [since LABEL] has \"TEXT\" | log [since LABEL] lacks \"TEXT\"",
    .summary = "a log line contains TEXT, or none does",
    .order = 41,
    .parse =
        [](ScriptReader& r) {
            Log e;
            e.since = r.since();
            const std::string mode = r.word("'has' or 'lacks'");
            // An unknown mode has to stop here: the next line would otherwise take anything but
            // `has` for `lacks` and turn the meaning round.
            if (mode != "has" && mode != "lacks")
                r.fail("expected 'has' or 'lacks' after 'expect log', found '" + mode + "'");
            e.has = mode == "has";
            e.text = r.quoted(("a quoted text after " + mode).c_str());
            return e;
        },
    .check =
        [](LaunchContext& launch, const Log& x, std::string& found) {
            const auto& events = launch.events();
            // The first line that contains TEXT settles both modes: `has` holds at once and
            // `lacks` fails at once, with that line and its frame in the report. Only when the
            // loop runs out is the answer the other way round.
            for (std::size_t i = launch.since_index(x.since); i < events.size(); ++i) {
                const auto& e = events[i];
                if (e.kind == engine::TraceKind::Log && e.name.find(x.text) != std::string::npos) {
                    found = "log line " + quote_bytes(e.name) + " at frame " + std::to_string(e.frame);
                    return x.has;
                }
            }
            found = "no log line contains " + quote_bytes(x.text);
            return !x.has;
        },
}};

// `analytics ... count NAME == N` and `analytics ... order N1, N2`: an item names the event, on
// either service, or SERVICE:NAME for one service's ("flurry:Video Reward").
bool analytics_item_matches(const engine::TraceEvent& e, const std::string& item) {
    // The first argument of an analytics event is its service. An event `Video Reward` on flurry
    // matches both `Video Reward` and `flurry:Video Reward`; an event without arguments can match
    // by its name alone.
    return item == e.name || (!e.args.empty() && item == e.args[0] + ":" + e.name);
}

// Serves the two forms that tolerate other events. `events` must already be narrowed to analytics
// events since the mark, as the check below does; nothing here looks at the kind.
bool analytics_count_or_order_hold(const std::vector<const engine::TraceEvent*>& events, const Analytics& x,
                                   std::string& found) {
    if (x.form == Analytics::Form::Count) {
        int n = 0;
        // An event taken by two services stands in the trace once for each, so a bare name counts
        // 2 where the script may expect 1. The split by service in the report shows why; the map
        // keeps the services sorted by name.
        std::map<std::string, int> per_service;
        for (const engine::TraceEvent* e : events) {
            if (!analytics_item_matches(*e, x.counted)) continue;
            ++n;
            // An event that names no service is counted under "?".
            ++per_service[e->args.empty() ? std::string("?") : e->args[0]];
        }
        std::string split;
        for (const auto& [service, count] : per_service)
            split += (split.empty() ? "" : ", ") + service + " " + std::to_string(count);
        found = std::to_string(n) + (n == 1 ? " event " : " events ") + quote_bytes(x.counted) +
                (split.empty() ? "" : " (" + split + ")");
        return n == x.count;
    }
    // `matched` is how many of the leading names were found in order. For names A, B, C and events
    // A, X, C it is 1: A is found, B never comes, and C is not credited.
    const std::size_t matched = matched_in_order(events, x.names, analytics_item_matches);
    const bool ok = matched == x.names.size();
    // names[matched] is read only when something is missing, that is when matched is below the
    // size; with all names matched that index would lie past the end.
    found = ok ? "all in order"
               : "the first " + std::to_string(matched) + " in order, then no " + quote_bytes(x.names[matched]);
    found += "; the events:";
    for (std::size_t i = 0; i < events.size(); ++i)
        found +=
            (i ? ", " : " ") + (events[i]->args.empty() ? std::string() : events[i]->args[0] + ":") + events[i]->name;
    if (events.empty()) found += " none";
    return ok;
}

// The names of a list of items (their methods: the list's reader reads them as calls).
std::vector<std::string> names_of(const std::vector<CallPattern>& items) {
    std::vector<std::string> names;
    for (const CallPattern& c : items) names.push_back(c.method);
    return names;
}

const ExpectationRegistration<Analytics> analytics_expectation{{
    .name = "analytics",
    .synopsis =
        "analytics [since LABEL] == E1, E2, ... | analytics [since LABEL] count E == N | analytics [since LABEL] "
        "order E1, E2, ...",
    .summary = "exactly these analytics events, in order (one per service that took it); or N events named E; or "
               "these events in this order with any others between them. An item may be SERVICE:NAME "
               "(\"flurry:Video Reward\") for one service's events; quote names with blanks",
    .order = 42,
    .parse =
        [](ScriptReader& r) {
            // The form starts as Exactly, so the last branch, which reads `== E1, E2`, need not
            // set it.
            Analytics e;
            e.since = r.since();
            if (r.accept("count")) {
                e.form = Analytics::Form::Count;
                e.counted = r.word("event name");
                r.expect_word("==");
                e.count = r.integer("count");
                return e;
            }
            if (r.accept("order")) {
                e.form = Analytics::Form::Order;
                e.names = names_of(r.call_list());
                // An empty order would hold for every trace, as 0 of 0 names are matched. The
                // Exactly form does accept an empty list, where it means that no analytics event
                // may occur.
                if (e.names.empty()) r.fail("order needs at least one event name");
                return e;
            }
            r.expect_word("==");
            e.names = names_of(r.call_list());
            return e;
        },
    .check =
        [](LaunchContext& launch, const Analytics& x, std::string& found) {
            const auto& events = launch.events();
            if (x.form != Analytics::Form::Exactly) {
                std::vector<const engine::TraceEvent*> analytics;
                for (std::size_t i = launch.since_index(x.since); i < events.size(); ++i)
                    if (events[i].kind == engine::TraceKind::Analytics) analytics.push_back(&events[i]);
                return analytics_count_or_order_hold(analytics, x, found);
            }
            std::vector<const engine::TraceEvent*> analytics;
            for (std::size_t i = launch.since_index(x.since); i < events.size(); ++i)
                if (events[i].kind == engine::TraceKind::Analytics) analytics.push_back(&events[i]);
            // Equal sizes are needed before names[i] may be read; the loop then stops at the first
            // pair that does not match. An event sent to two services needs two items here, one
            // for each.
            bool equal = analytics.size() == x.names.size();
            for (std::size_t i = 0; equal && i < analytics.size(); ++i)
                equal = analytics_item_matches(*analytics[i], x.names[i]);
            std::vector<std::string> shown;
            // Shown as SERVICE:NAME, the form an item may take, so the report tells apart events
            // of one name on different services.
            for (const engine::TraceEvent* e : analytics)
                shown.push_back((e->args.empty() ? std::string() : e->args[0] + ":") + e->name);
            found = shown.empty() ? "no analytics events" : join(shown);
            return equal;
        },
}};

// Only a `*` at the very end is a wildcard, and the text before it must begin the opened URL; a
// `*` further in is compared as a plain character. A URL of just `*` leaves an empty beginning and
// so matches every opening.
bool url_matches(const std::string& opened, const std::string& url) {
    if (!url.empty() && url.back() == '*') return opened.starts_with(std::string_view(url).substr(0, url.size() - 1));
    return opened == url;
}

const ExpectationRegistration<Opened> opened_expectation{{
    .name = "opened",
    .synopsis = "opened [since LABEL] URL | opened [since LABEL] count URL == N",
    .summary = "the game opened URL through the phone's URL opener (trace `open`), or did N times; a URL ending "
               "in * stands for every URL it begins (market://details?id=*); quote a URL with blanks, commas or "
               "parentheses",
    .order = 43,
    .parse =
        [](ScriptReader& r) {
            Opened e;
            e.since = r.since();
            e.counted = r.accept("count");
            e.url = r.word("URL");
            if (e.url.empty()) r.fail("expected a URL, found \"\"");
            if (e.counted) {
                r.expect_word("==");
                e.count = r.integer("count");
                // The number of openings starts at 0 and only grows, so a negative count could
                // never hold and is refused while the script is read.
                if (e.count < 0) r.fail("a count is not negative, found " + std::to_string(e.count));
            }
            return e;
        },
    .check =
        [](LaunchContext& launch, const Opened& x, std::string& found) {
            const auto& events = launch.events();
            std::vector<std::string> opened;
            int n = 0;
            for (std::size_t i = launch.since_index(x.since); i < events.size(); ++i) {
                if (events[i].kind != engine::TraceKind::UrlOpen) continue;
                // Each URL opened since the mark goes into the report, matching or not, so a
                // slightly different URL is easy to spot.
                opened.push_back(quote_bytes(events[i].name));
                // A match adds 1 and a mismatch 0.
                n += url_matches(events[i].name, x.url);
            }
            found = std::to_string(n) + (n == 1 ? " opening of " : " openings of ") + quote_bytes(x.url) +
                    "; the URLs opened: " + (opened.empty() ? std::string("none") : join(opened));
            // Without `count`, one opening is enough and more do no harm. To state that a URL was
            // not opened, a script writes `count URL == 0`.
            return x.counted ? n == x.count : n > 0;
        },
}};

}  // namespace
}  // namespace runner::expectations
