#include "app/launch_runner.h"

#include <csignal>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <sstream>
#include <string_view>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/pipe_protocol.h"
#include "app/screen_dump.h"
#include "engine/core/log.h"
#include "engine/io/settings_store.h"
#include "engine/platform/input.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_input.h"
#include "game/launch.h"

namespace app {

namespace {

// Sends every trace event to the parent as it happens and keeps it for expectations.
class PipeSink final : public engine::TraceSink {
public:
    PipeSink(int fd, std::vector<engine::TraceEvent>& events) : m_fd(fd), m_events(events) {}
    void write(const engine::TraceEvent& e) override {
        m_events.push_back(e);
        send_record(m_fd, 'T', engine::format_trace_json(e));
    }

private:
    int m_fd;
    std::vector<engine::TraceEvent>& m_events;
};

struct Failure {
    std::string message;
};

// The length of the valid UTF-8 sequence at the start of `s`, or 0 if it does not start with one.
std::size_t utf8_sequence(std::string_view s) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const auto tail = [&](std::size_t i) { return i < s.size() && (b(i) & 0xC0) == 0x80; };
    const unsigned char c = b(0);
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) return tail(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!tail(1) || !tail(2)) return 0;
        if ((c == 0xE0 && b(1) < 0xA0) || (c == 0xED && b(1) > 0x9F)) return 0;  // overlong, surrogate
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!tail(1) || !tail(2) || !tail(3)) return 0;
        if ((c == 0xF0 && b(1) < 0x90) || (c == 0xF4 && b(1) > 0x8F)) return 0;  // overlong, past U+10FFFF
        return 4;
    }
    return 0;
}

// A text in double quotes for a report, byte for byte: texts from scripts, the game and the
// host need not be UTF-8, and a byte that is not part of a valid sequence shows as \xNN.
std::string quote_bytes(std::string_view s) {
    static const char* const hex = "0123456789abcdef";
    std::string out = "\"";
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const std::size_t n = utf8_sequence(s.substr(i));
        if (n == 0 || c < 0x20 || c == 0x7F) {
            if (c == '\n') out += "\\n";
            else if (c == '\t') out += "\\t";
            else if (c == '\r') out += "\\r";
            else out += {'\\', 'x', hex[c >> 4], hex[c & 15]};
            ++i;
            continue;
        }
        if (c == '"' || c == '\\') out += '\\';
        out.append(s, i, n);
        i += n;
    }
    return out + '"';
}

class LaunchRunner {
public:
    LaunchRunner(const LaunchPlan& plan, const SessionOptions& options, int fd)
        : m_plan(plan), m_options(options), m_fd(fd) {
        if (plan.earlier) m_events = *plan.earlier;
        m_launch_start = m_events.size();
    }

    int run() {
        game::LaunchOptions lo;
        if (!game::parse_flavor(m_plan.launch.flavor.value_or(m_options.flavor), lo.flavor)) lo.flavor = game::Flavor::Channel;
        if (!engine::parse_platform_kind(m_plan.launch.platform.value_or(m_options.platform), lo.platform))
            lo.platform = engine::PlatformKind::Android;
        lo.seed = m_plan.launch.seed.value_or(m_options.seed);
        lo.data_folder = m_options.data_folder;
        lo.frame_step = m_options.frame_rate > 0 ? 1.0 / m_options.frame_rate : 1.0 / 60.0;
        try {
            m_launch = game::launch(lo, [this](engine::World& world, kit::host::HostStandIn& host) {
                world.trace().add_sink(std::make_shared<PipeSink>(m_fd, m_events));
                configure_host(host);
            });
        } catch (const std::exception& e) {
            send_record(m_fd, 'F', nlohmann::json(std::string("the launch failed: ") + e.what())
                                       .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
            return 4;
        }
        for (std::size_t i = m_plan.first; i < m_plan.last; ++i) {
            const Command& c = m_plan.script->commands[i];
            if (c.kind == CommandKind::Relaunch) break;
            if (c.kind == CommandKind::Crash) {
                send_record(m_fd, 'C', "{}");
                // As the system killing the app: no destroy calls, no clean close of anything.
                std::raise(SIGKILL);
            }
            // The script's actions appear in the output where they happen; expectations speak only
            // when they fail.
            if (c.kind != CommandKind::Expect && c.kind != CommandKind::Dump) note("> " + c.text);
            try {
                execute(c);
            } catch (const Failure& f) {
                report(c, false, f.message);
            }
        }
        m_launch.world.reset();  // a normal end: every object gets its disable and destroy calls
        return 0;
    }

private:
    engine::World& world() { return *m_launch.world; }

    // Notes echo script lines and object names, which need not be valid UTF-8; the strict dump
    // would throw and stop the launch.
    void note(const std::string& text) {
        send_record(m_fd, 'O', nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }

    void report(const Command& c, bool passed, const std::string& message) {
        nlohmann::json j;
        j["file"] = c.file;
        j["line"] = c.line;
        j["source"] = c.text;
        j["passed"] = passed;
        std::string full = message;
        if (!passed) full += context();
        j["report"] = full;
        send_record(m_fd, 'R', j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }

    std::string context() {
        std::ostringstream out;
        out << "\n  last trace events:\n";
        const std::size_t from = m_events.size() > 20 ? m_events.size() - 20 : 0;
        for (std::size_t i = from; i < m_events.size(); ++i) out << "    " << engine::format_trace_text(m_events[i]) << '\n';
        out << "  screen:\n";
        std::istringstream screen(dump_screen(world()));
        std::string line;
        while (std::getline(screen, line)) out << "    " << line << '\n';
        return out.str();
    }

    // Host set-up commands hold for the whole session: earlier launches' ones are applied again.
    void configure_host(kit::host::HostStandIn& host) {
        for (std::size_t i = 0; i < m_plan.first; ++i) apply_host_command(host, m_plan.script->commands[i]);
    }

    static void apply_host_command(kit::host::HostStandIn& host, const Command& c) {
        switch (c.kind) {
            case CommandKind::HostVideo:
                host.set_video_outcome(c.flag ? kit::host::VideoOutcome::Complete : kit::host::VideoOutcome::Skip,
                                       c.number >= 0 ? c.number : kit::host::HostStandIn::kDefaultVideoDelay);
                break;
            case CommandKind::HostAnswer: host.set_answer(c.args[0], c.args[1]); break;
            case CommandKind::HostLacks:
                for (const auto& m : c.args) host.remove_method(m);
                break;
            case CommandKind::HostHas:
                for (const auto& m : c.args) host.add_method(m);
                break;
            default: break;
        }
    }

    // ---- object names ----------------------------------------------------------------------

    static std::string path_of(const engine::GameObject& go) {
        std::string path = go.name();
        for (const engine::Transform* t = go.transform().parent(); t; t = t->parent()) path = t->name() + "/" + path;
        return path;
    }

    static bool matches(const engine::GameObject& go, const std::string& name) {
        std::vector<std::string> parts;
        std::size_t start = 0;
        while (true) {
            const std::size_t slash = name.find('/', start);
            parts.push_back(name.substr(start, slash - start));
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        const engine::Transform* t = &go.transform();
        for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
            if (!t || t->name() != *it) return false;
            t = t->parent();
        }
        return true;
    }

    engine::GameObject& resolve(const std::string& name) {
        std::vector<engine::GameObject*> found;
        for (engine::GameObject* go : world().all_objects(engine::IncludeInactive::Yes))
            if (!go->is_pending_destroy() && matches(*go, name)) found.push_back(go);
        if (found.size() == 1) return *found.front();
        std::string message;
        if (found.empty()) {
            message = "no object is named '" + name + "'";
            std::string similar;
            const std::string leaf = name.substr(name.rfind('/') + 1);
            for (engine::GameObject* go : world().all_objects(engine::IncludeInactive::Yes)) {
                if (go->name().find(leaf) != std::string::npos || leaf.find(go->name()) != std::string::npos)
                    similar += "\n    " + path_of(*go);
            }
            message += similar.empty() ? " (and none has a similar name)" : "; candidates:" + similar;
        } else {
            message = "'" + name + "' names " + std::to_string(found.size()) + " objects; use a path:";
            for (engine::GameObject* go : found) message += "\n    " + path_of(*go);
        }
        throw Failure{message};
    }

    // ---- commands --------------------------------------------------------------------------

    void execute(const Command& c) {
        switch (c.kind) {
            case CommandKind::Frames: world().run_frames(int(c.number)); break;
            case CommandKind::Wait: world().run_seconds(c.number); break;
            case CommandKind::WaitGame: wait_game(c.number); break;
            case CommandKind::WaitFor: wait_for(c); break;
            case CommandKind::Press: {
                engine::GameObject& go = resolve(c.args[0]);
                operate(c, go, [](engine::GameObject& g) { return engine::press(g); });
                break;
            }
            case CommandKind::Toggle: {
                engine::GameObject& go = resolve(c.args[0]);
                const bool on = c.flag;
                operate(c, go, [on](engine::GameObject& g) { return engine::set_toggle(g, on); });
                break;
            }
            case CommandKind::Slide: {
                engine::GameObject& go = resolve(c.args[0]);
                const float value = float(c.number);
                operate(c, go, [value](engine::GameObject& g) { return engine::set_slider(g, value); });
                break;
            }
            case CommandKind::Key: key(c.args[0], c.args[1]); break;
            case CommandKind::HostVideo:
            case CommandKind::HostAnswer:
            case CommandKind::HostLacks:
            case CommandKind::HostHas: apply_host_command(*m_launch.host, c); break;
            case CommandKind::Message:
                world().send_message(c.args[0], c.args[1], c.args[2]);
                world().step_frame();
                break;
            case CommandKind::Set: set(c); break;
            case CommandKind::Mark: world().trace().record(engine::TraceKind::Mark, c.args[0]); break;
            case CommandKind::Dump: note(dump_screen(world())); break;
            case CommandKind::Expect: {
                std::string found;
                const bool ok = holds(c.expect, found);
                report(c, ok, ok ? "" : "expected " + c.expect.source + "\n  found: " + found);
                break;
            }
            case CommandKind::Launch:
            case CommandKind::Relaunch:
            case CommandKind::Crash: break;
        }
    }

    template <typename Fn>
    void operate(const Command& c, engine::GameObject& go, Fn action) {
        auto reached = std::make_shared<bool>(false);
        engine::Ref<engine::GameObject> ref(go);
        world().queue_input([ref, reached, action] {
            if (ref) *reached = action(*ref.get());
        });
        world().step_frame();
        if (!*reached) note("  " + c.text + ": reached nothing (inactive, disabled or not interactable)");
    }

    void key(const std::string& key, const std::string& action) {
        engine::Input& input = world().input();
        if (action == "down" || action == "tap") input.press(key);
        if (action == "down") return world().step_frame();
        if (action == "up") {
            input.release(key);
            return world().step_frame();
        }
        world().step_frame();  // tap: held for one frame
        input.release(key);
        world().step_frame();
    }

    // One write, or a group of writes in one transaction.
    void set(const Command& c) {
        engine::SettingsStore& store = world().settings();
        if (c.args.size() == 3) return write_one(store, c.args[0], c.args[1], c.args[2]);
        store.transaction([&c](engine::SettingsStore::Batch& batch) {
            for (std::size_t i = 0; i + 2 < c.args.size(); i += 3) write_one(batch, c.args[i], c.args[i + 1], c.args[i + 2]);
        });
    }

    // The parser has checked the value against its type and range.
    template <typename Target>
    static void write_one(Target& target, const std::string& type, const std::string& key, const std::string& value) {
        if (type == "int")
            target.set_int(key, std::int32_t(std::strtol(value.c_str(), nullptr, 10)));
        else if (type == "float")
            target.set_float(key, float(std::strtod(value.c_str(), nullptr)));
        else
            target.set_string(key, value);
    }

    void wait_game(double seconds) {
        const double until = world().time().time() + seconds - 1e-9;
        const double started = world().time().realtime_since_startup();
        double frozen_since = started;
        double last_game_time = world().time().time();
        constexpr double kFrozenLimit = 600;  // real seconds with no game time passing
        constexpr double kRealLimit = 86400;  // real seconds in all, as long as the longest wait
        while (world().time().time() < until) {
            world().step_frame();
            const double now = world().time().realtime_since_startup();
            if (world().time().time() > last_game_time) {
                last_game_time = world().time().time();
                frozen_since = now;
            } else if (now - frozen_since > kFrozenLimit) {
                throw Failure{"wait-game: game time has stood still for 600 s of real time (time scale " +
                              format_number(world().time().time_scale()) + "); the game is paused"};
            }
            if (now - started > kRealLimit)
                throw Failure{"wait-game: a day of real time has passed and the wait is not over (time scale " +
                              format_number(world().time().time_scale()) + ")"};
        }
    }

    void wait_for(const Command& c) {
        const double until = world().time().realtime_since_startup() + c.number;
        std::string found;
        while (true) {
            // An object that is not there yet (its scene still loading) is something to wait for.
            try {
                if (holds(c.expect, found)) return;
            } catch (const Failure& f) {
                found = f.message;
            }
            if (world().time().realtime_since_startup() >= until) break;
            world().step_frame();
        }
        throw Failure{"wait-for " + c.expect.source + ": still not true after " + format_number(c.number) +
                      " s of real time\n  found: " + found};
    }

    // ---- expectations ----------------------------------------------------------------------

    static std::string format_number(double v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", v);
        return buf;
    }

    std::size_t since_index(const std::string& label) {
        if (label.empty()) return m_launch_start;
        for (std::size_t i = m_events.size(); i-- > 0;)
            if (m_events[i].kind == engine::TraceKind::Mark && m_events[i].name == label) return i + 1;
        throw Failure{"no mark named '" + label + "' in this session"};
    }

    static std::string describe_call(const engine::TraceEvent& e) {
        std::string s = e.name + "(";
        for (std::size_t i = 0; i < e.args.size(); ++i) s += (i ? "," : "") + quote_bytes(e.args[i]);
        return s + ")";
    }

    bool holds(const Expectation& x, std::string& found) {
        switch (x.kind) {
            case ExpectKind::PrefsEquals:
            case ExpectKind::PrefsAbsent: {
                engine::SettingsStore& store = world().settings();
                const auto type = store.type_of(x.subject);
                if (!type) {
                    found = x.subject + " is absent";
                    return x.kind == ExpectKind::PrefsAbsent;
                }
                std::string value;
                bool equal = false;
                switch (*type) {
                    case engine::SettingsType::Int:
                        value = std::to_string(store.get_int(x.subject));
                        equal = value == x.value;
                        break;
                    case engine::SettingsType::Float: {
                        const float v = store.get_float(x.subject);
                        value = format_number(v);
                        char* end = nullptr;
                        const double want = std::strtod(x.value.c_str(), &end);
                        equal = end == x.value.c_str() + x.value.size() && !x.value.empty() &&
                                std::fabs(double(v) - want) < 1e-4;
                        break;
                    }
                    case engine::SettingsType::String:
                        value = quote_bytes(store.get_string(x.subject));
                        equal = store.get_string(x.subject) == x.value;
                        break;
                }
                found = x.subject + " == " + value;
                return x.kind == ExpectKind::PrefsEquals && equal;
            }
            case ExpectKind::TextEquals: {
                engine::GameObject& go = resolve(x.subject);
                const engine::Text* text = go.get_component<engine::Text>();
                if (!text) text = go.get_component_in_children<engine::Text>(engine::IncludeInactive::Yes);
                if (!text) {
                    found = x.subject + " has no text";
                    return false;
                }
                found = quote_bytes(text->text());
                return text->text() == x.value;
            }
            case ExpectKind::Active:
            case ExpectKind::Inactive: {
                engine::GameObject& go = resolve(x.subject);
                found = x.subject + (go.active_in_hierarchy() ? " is active" : " is inactive");
                return go.active_in_hierarchy() == (x.kind == ExpectKind::Active);
            }
            case ExpectKind::Scene: {
                engine::Scene* active = world().active_scene();
                found = "active scene " + (active ? active->name() : std::string("(none)"));
                return active && active->name() == x.subject;
            }
            case ExpectKind::TimeScale: {
                const double want = std::strtod(x.value.c_str(), nullptr);
                found = "time scale " + format_number(world().time().time_scale());
                return std::fabs(world().time().time_scale() - want) < 1e-6;  // scales often come from floats
            }
            case ExpectKind::CallsEqual: {
                const std::size_t from = since_index(x.since);
                std::vector<const engine::TraceEvent*> calls;
                for (std::size_t i = from; i < m_events.size(); ++i)
                    if (m_events[i].kind == engine::TraceKind::HostCall) calls.push_back(&m_events[i]);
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
            case ExpectKind::CallsCount: {
                const std::size_t from = since_index(x.since);
                int n = 0;
                for (std::size_t i = from; i < m_events.size(); ++i)
                    if (m_events[i].kind == engine::TraceKind::HostCall && m_events[i].name == x.subject) ++n;
                found = std::to_string(n) + " calls of " + x.subject;
                return n == x.count;
            }
            case ExpectKind::LogHas:
            case ExpectKind::LogLacks: {
                const std::size_t from = since_index(x.since);
                for (std::size_t i = from; i < m_events.size(); ++i) {
                    const auto& e = m_events[i];
                    if (e.kind == engine::TraceKind::Log && e.name.find(x.subject) != std::string::npos) {
                        found = "log line " + quote_bytes(e.name) + " at frame " + std::to_string(e.frame);
                        return x.kind == ExpectKind::LogHas;
                    }
                }
                found = "no log line contains " + quote_bytes(x.subject);
                return x.kind == ExpectKind::LogLacks;
            }
            case ExpectKind::AnalyticsEqual: {
                const std::size_t from = since_index(x.since);
                std::vector<std::string> names;
                for (std::size_t i = from; i < m_events.size(); ++i)
                    if (m_events[i].kind == engine::TraceKind::Analytics) names.push_back(m_events[i].name);
                found.clear();
                for (std::size_t i = 0; i < names.size(); ++i) found += (i ? ", " : "") + names[i];
                if (names.empty()) found = "no analytics events";
                return names == x.names;
            }
        }
        return false;
    }

    const LaunchPlan& m_plan;
    const SessionOptions& m_options;
    int m_fd;
    // The world's pipe sink appends to m_events up to the world's last unload, so the events are
    // declared first and outlive the launch, however run() is left.
    std::vector<engine::TraceEvent> m_events;
    std::size_t m_launch_start = 0;
    game::Launch m_launch;
};

}  // namespace

int run_launch(const LaunchPlan& plan, const SessionOptions& options, int fd) {
    LaunchRunner runner(plan, options, fd);
    return runner.run();
}

}  // namespace app
