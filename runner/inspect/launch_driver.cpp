/*
 * Runs one launch of an inspected session as a loop over requests read from a pipe. The launch
 * context carries out the commands and writes their trace and notes to the same descriptor the
 * answers go to, so the reader sees them in the order they happened. Once the context has begun, a
 * first answer, "ready", goes out unasked; after that a request that does not end the launch gets
 * one answer. The script and the launch plan grow by one command per line run. A request to end, a
 * relaunch, a closed pipe or an unreadable request leads to the context's normal end.
 */
#include "runner/inspect/launch_driver.h"

#include <cerrno>
#include <memory>

#include <unistd.h>

#include "engine/ui/screenshot.h"
#include "runner/inspect/launch_stream.h"
#include "runner/inspect/screen_state.h"
#include "runner/pictures/film.h"
#include "runner/pictures/top_down_view.h"
#include "runner/session/ad_dump.h"
#include "runner/session/child_process.h"
#include "runner/session/launch_context.h"
#include "runner/session/launch_runner.h"
#include "runner/session/level_view.h"

namespace runner::inspector {

namespace {

// The level from above beside the screen, in pixels: a square as a picture of the film shows it.
constexpr int kViewSide = 360;

nlohmann::json ad_rows(engine::World& world) {
    nlohmann::json rows = nlohmann::json::array();
    for (const AdRow& row : ad_layer_state(world)) {
        nlohmann::json fields = nlohmann::json::array();
        for (const AdField& field : row.fields) fields.push_back({{"name", field.name}, {"value", field.value}});
        rows.push_back({{"name", row.name}, {"fields", std::move(fields)}});
    }
    return rows;
}

class Driver {
public:
    Driver(LaunchContext& launch, int out) : m_launch(launch), m_out(out) {}

    // The page's view of the launch now, as an answer to `op`.
    bool answer_state(nlohmann::json data) {
        // The renderer is made for the first answer with a picture and kept for the later ones.
        if (!m_renderer) m_renderer = std::make_unique<engine::ScreenRenderer>();
        return write_all(m_out, encode_answer(launch_view(m_launch.world(), *m_renderer, std::move(data))));
    }

    // For answers that change nothing on the page: both pictures go as empty texts, since the
    // reader expects three texts in every answer.
    bool answer(nlohmann::json data) { return write_all(m_out, encode_answer({std::move(data), {}, {}})); }

private:
    LaunchContext& m_launch;
    int m_out;
    std::unique_ptr<engine::ScreenRenderer> m_renderer;
};

}  // namespace

// The fields are added to those the caller put in data, such as op and frames, and a key of the
// same name would be overwritten.
LaunchAnswer launch_view(engine::World& world, engine::ScreenRenderer& renderer, nlohmann::json data) {
    const PictureSize picture = picture_size(world);
    LaunchAnswer answer;
    data["clock"] = clock_state(world);
    data["picture"] = {{"width", picture.width}, {"height", picture.height}};
    data["tree"] = object_tree(world);
    data["ads"] = ad_rows(world);
    const bool in_level = level_running(world);
    data["level"] = in_level ? nlohmann::json(describe_level(world)) : nlohmann::json(nullptr);
    const std::vector<std::uint8_t> png = renderer.render_png(world, picture_shot(world));
    answer.screen.assign(png.begin(), png.end());
    // Outside a level the view stays empty, which the session passes on to the page as "no view".
    if (in_level) {
        TopDownView view(renderer.font());
        const std::vector<std::uint8_t> top = view.render(world, kViewSide, kViewSide).encode_png();
        answer.view.assign(top.begin(), top.end());
    }
    answer.data = std::move(data);
    return answer;
}

int drive_launch(Script& script, const commands::Launch& launch, const std::vector<engine::TraceEvent>& earlier,
                 const SessionOptions& options, int requests, int out) {
    // The plan's range starts empty, just past the commands of earlier launches. With one command
    // in the script, first and last are both 1; the first line run here makes last 2.
    LaunchPlan plan{&script, script.commands.size(), script.commands.size(), launch, &earlier};
    LaunchContext context(plan, options, out);
    // The 4 is also the status the forked process leaves with when an exception stops the launch.
    if (!context.begin()) return 4;
    Driver driver(context, out);
    if (!driver.answer_state({{"op", "ready"}})) return 0;
    // The last command this launch ran, or null when it ran none: commands below plan.first belong
    // to earlier launches and must not be taken for this one's.
    const auto last_command = [&]() -> const Command* {
        return script.commands.size() > plan.first ? &script.commands.back() : nullptr;
    };
    RequestReader reader;
    char chunk[4096];
    while (true) {
        const ssize_t n = ::read(requests, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        // The inspector went, or asked for something it cannot have: the launch ends as a launch does.
        if (n <= 0) break;
        reader.feed(std::string_view(chunk, std::size_t(n)));
        // One read may bring several requests or a part of one, so whole requests are used up
        // before the next read blocks.
        while (std::optional<nlohmann::json> request = reader.next()) {
            const std::string op = (*request)["op"].get<std::string>();
            if (op == "end") {
                context.end(last_command());
                return 0;
            }
            if (op == "click") {
                const ClickLine click =
                    click_line(context.world(), request->value("x", -1.0), request->value("y", -1.0));
                if (!driver.answer({{"op", "click"}, {"line", click.line}, {"note", click.note}})) return 0;
                continue;
            }
            if (op != "run") {
                driver.answer({{"op", "error"}, {"message", "no such request: " + op}});
                continue;
            }
            // The inspector checked the line before it asked; a line that does not parse here is
            // answered as an error and runs nothing.
            Command command;
            try {
                command = parse_command(request->value("text", ""), request->value("file", "inspect"),
                                        request->value("line", 0));
            } catch (const ScriptError& e) {
                driver.answer({{"op", "error"}, {"message", e.what()}});
                continue;
            }
            // The command joins the script before it runs, and the plan's end moves with it. The
            // reference below points into the vector, so it holds only until the next command is
            // added.
            script.commands.push_back(std::move(command));
            plan.last = script.commands.size();
            const Command& c = script.commands.back();
            // A relaunch gets no answer: the process exits, and the session learns of it from the
            // end of the pipe.
            if (c.is<commands::Relaunch>()) {
                context.end(&c);
                return 0;
            }
            if (c.is<commands::Crash>()) context.crash();
            const std::uint64_t before = context.world().time().frame_count();
            // A command without a description has no step to run, yet it is answered, with 0
            // frames. Otherwise frames is what the step added to the world's counter: 120 before
            // and 150 after give 30.
            if (c.desc) context.step(c);
            const std::uint64_t frames = context.world().time().frame_count() - before;
            if (!driver.answer_state({{"op", "done"}, {"frames", frames}})) return 0;
        }
        if (!reader.error().empty()) break;
    }
    context.end(last_command());
    return 0;
}

}  // namespace runner::inspector
