// Expectations on the trace: host calls, log lines and analytics events, in this launch or since
// a mark.

#include "runner/script/commands/expect_trace.h"

#include "runner/report/report_text.h"
#include "runner/script/command_registry.h"
#include "runner/session/launch_context.h"
#include "runner/session/trace_order.h"

namespace runner::expectations {
namespace {

std::string describe_call(const engine::TraceEvent& e) {
    std::string s = e.name + "(";
    for (std::size_t i = 0; i < e.args.size(); ++i) s += (i ? "," : "") + quote_bytes(e.args[i]);
    return s + ")";
}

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
    std::vector<const engine::TraceEvent*> calls;
    for (std::size_t i = from; i < events.size(); ++i)
        if (events[i].kind == engine::TraceKind::HostCall) calls.push_back(&events[i]);
    bool equal = calls.size() == x.calls.size();
    for (std::size_t i = 0; equal && i < calls.size(); ++i) {
        if (calls[i]->name != x.calls[i].method) equal = false;
        if (x.calls[i].args && *x.calls[i].args != calls[i]->args) equal = false;
    }
    found.clear();
    for (std::size_t i = 0; i < calls.size(); ++i) found += (i ? ", " : "") + describe_call(*calls[i]);
    if (calls.empty()) found = "no host calls";
    return equal;
}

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
            if (mode != "has" && mode != "lacks")
                r.fail("expected 'has' or 'lacks' after 'expect log', found '" + mode + "'");
            e.has = mode == "has";
            e.text = r.quoted(("a quoted text after " + mode).c_str());
            return e;
        },
    .check =
        [](LaunchContext& launch, const Log& x, std::string& found) {
            const auto& events = launch.events();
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
    return item == e.name || (!e.args.empty() && item == e.args[0] + ":" + e.name);
}

bool analytics_count_or_order_hold(const std::vector<const engine::TraceEvent*>& events, const Analytics& x,
                                   std::string& found) {
    if (x.form == Analytics::Form::Count) {
        int n = 0;
        for (const engine::TraceEvent* e : events) n += analytics_item_matches(*e, x.counted);
        found = std::to_string(n) + " events " + quote_bytes(x.counted);
        return n == x.count;
    }
    const std::size_t matched = matched_in_order(events, x.names, analytics_item_matches);
    const bool ok = matched == x.names.size();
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
            std::vector<std::string> names;
            for (std::size_t i = launch.since_index(x.since); i < events.size(); ++i)
                if (events[i].kind == engine::TraceKind::Analytics) names.push_back(events[i].name);
            found = names.empty() ? "no analytics events" : join(names);
            return names == x.names;
        },
}};

}  // namespace
}  // namespace runner::expectations
