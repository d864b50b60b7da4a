/*
 * Finds the names by forking a child that launches the build, walks it and sends three packed
 * lists back over a pipe. The parent reads until the pipe ends, reaps the child and accepts the
 * lists only if all three came and the child exited with 0. packed and unpacked are the two ends
 * of one text format and must change together. name_catalogue puts a process-wide map in front of
 * this, so a launch already looked up does not fork again.
 */
#include "runner/session/name_catalogue.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <map>
#include <memory>
#include <set>
#include <system_error>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/behaviour_classes.h"
#include "engine/core/world.h"
#include "engine/platform/screen.h"
#include "game/build/names_in_play.h"
#include "runner/session/child_messages.h"
#include "runner/session/child_process.h"
#include "runner/session/phone_folder.h"

namespace fs = std::filesystem;

namespace runner {

namespace {

// Seconds of real time each scene runs, long enough for its start-up flows (the loading bar, the
// entry animations, the ad warnings) to make what they make.
constexpr double kSecondsPerScene = 3;

// The lists travel as notes: a word saying which list, then the names, each ended by a NUL.
constexpr const char* kScenes = "scenes";
constexpr const char* kObjects = "objects";
constexpr const char* kClasses = "classes";

// The list word is ended by a NUL like the names, so the list "scenes" with A and B becomes
// scenes\0A\0B\0. A name must not hold a NUL itself, since the reader would split it in two.
std::string packed(const char* list, const std::vector<std::string>& names) {
    std::string text = std::string(list) + '\0';
    for (const std::string& n : names) text += n + '\0';
    return text;
}

// Reverses packed: the first item goes to `list`, the others are returned in order. The last NUL
// leaves `start` at the end of the text, so no empty name is added; an empty text leaves `list`
// alone.
std::vector<std::string> unpacked(const std::string& text, std::string& list) {
    std::vector<std::string> names;
    std::size_t start = 0;
    bool first = true;
    while (start < text.size()) {
        const std::size_t end = text.find('\0', start);
        const std::string item = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (first)
            list = item;
        else
            names.push_back(item);
        first = false;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return names;
}

// In the child: launches the build and walks its scenes and templates, sending the lists.
int walk_build(const SessionOptions& session, const LaunchSettings& launch, const fs::path& folder, int fd) {
    game::LaunchOptions lo;
    lo.flavor = launch.flavor;
    lo.platform = launch.platform;
    lo.seed = session.seed;
    lo.data_folder = folder;
    lo.assets_folder = session.assets_folder;
    // A session with no frame rate is stepped at 60 frames a second; a rate of 30 gives steps of
    // 1/30 s.
    lo.frame_step = session.frame_rate > 0 ? 1.0 / session.frame_rate : 1.0 / 60.0;
    lo.privacy_passphrase = session.privacy_passphrase;
    game::Launch game = game::launch(lo, [&session](engine::World& world, standins::host::HostStandIn&) {
        if (session.screen_width > 0) world.screen().set_size(session.screen_width, session.screen_height);
    });
    engine::World& world = *game.world;
    std::set<std::string> objects;
    const auto collect = [&] {
        for (engine::GameObject* go : world.all_objects(engine::IncludeInactive::Yes)) objects.insert(go->name());
    };
    // Collects before the first step and after each one, so that an object which lives for a
    // single frame still leaves its name. The limit is on the world's own clock, so the loop ends
    // only as stepping moves that clock on.
    const auto run = [&](double seconds) {
        const double until = world.time().realtime_since_startup() + seconds;
        collect();
        while (world.time().realtime_since_startup() < until) {
            world.step_frame();
            collect();
        }
    };
    // The scene that the launch itself opened gets its time before any scene of the list is
    // loaded.
    run(kSecondsPerScene);
    std::vector<std::string> scenes;
    for (int i = 0; i < world.scene_count_in_build_settings(); ++i) scenes.push_back(world.scene_name_at(i));
    for (int i = 0; i < int(scenes.size()); ++i) {
        world.load_scene(i, engine::LoadSceneMode::Single);
        run(kSecondsPerScene);
    }
    // Each copy is stepped once before its names are collected, so names given during that step
    // count too, and it is destroyed before the next copy is made.
    for (const std::string& name : world.template_names()) {
        const engine::Ref<engine::GameObject> copy = world.instantiate(name);
        world.step_frame();
        collect();
        world.destroy(copy);
        world.step_frame();
    }
    collect();
    const game::NamesMadeInPlay in_play = game::names_made_in_play();
    objects.insert(in_play.names.begin(), in_play.names.end());
    // The suffixes go on a snapshot, as names inserted while walking the set could be visited in
    // turn and grow without end. With Car and the suffixes _a and _b, the set gains Car_a and
    // Car_b but not Car_a_b.
    const std::vector<std::string> made(objects.begin(), objects.end());
    for (const std::string& suffix : in_play.suffixes)
        for (const std::string& name : made) objects.insert(name + suffix);
    send_message(fd, NoteMessage{packed(kScenes, scenes)});
    send_message(fd, NoteMessage{packed(kObjects, {objects.begin(), objects.end()})});
    send_message(fd, NoteMessage{packed(kClasses, engine::behaviour_class_names())});
    return 0;
}

}  // namespace

std::optional<KnownNames> build_name_catalogue(const SessionOptions& session, const LaunchSettings& launch,
                                               std::string& error) {
    // The parent reads from fds[0] and the child writes to fds[1]. The parent has to close its own
    // copy of fds[1] before reading, or the pipe would not end when the child exits.
    int fds[2];
    if (::pipe(fds) != 0) {
        error = "cannot create a pipe";
        return std::nullopt;
    }
    const pid_t pid = fork_child(4);
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        error = "cannot start a process";
        return std::nullopt;
    }
    if (pid == 0) {
        ::close(fds[0]);
        // Stays non-zero when no folder could be made or the walk threw, which makes the parent
        // refuse the lists.
        int status = 4;
        const fs::path folder = make_temp_folder();
        if (!folder.empty()) {
            try {
                status = walk_build(session, launch, folder, fds[1]);
            } catch (const std::exception& e) {
                send_message(fds[1], LaunchFailedMessage{e.what()});
            }
            // By now walk_build has returned or thrown, so its world is gone and no longer uses
            // the folder. This has to come before _exit, which runs no destructors.
            std::error_code ec;
            fs::remove_all(folder, ec);
        }
        ::close(fds[1]);
        ::_exit(status);
    }
    ::close(fds[1]);
    KnownNames names;
    int lists = 0;
    std::string failure;
    const ReadEnd end = read_messages(fds[0], [&](ChildMessage&& m) {
        if (const auto* note = std::get_if<NoteMessage>(&m)) {
            std::string list;
            std::vector<std::string> items = unpacked(note->text, list);
            if (list == kScenes) names.scenes = std::move(items), ++lists;
            if (list == kObjects) names.objects = std::move(items), ++lists;
            if (list == kClasses) names.classes = std::move(items), ++lists;
        } else if (const auto* failed = std::get_if<LaunchFailedMessage>(&m)) {
            failure = failed->reason;
        }
    });
    // After a read error the child may still be running, and the waitpid below would wait for it.
    if (!end.error.empty()) ::kill(pid, SIGKILL);
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    if (lists != 3 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        // The child's own reason comes first, then the reading error, then a general text.
        error = !failure.empty() ? failure : !end.error.empty() ? end.error : "the build could not be launched";
        return std::nullopt;
    }
    // std::unique drops only neighbouring duplicates, so the sort has to come first.
    std::sort(names.objects.begin(), names.objects.end());
    names.objects.erase(std::unique(names.objects.begin(), names.objects.end()), names.objects.end());
    return names;
}

KnownNamesSource name_catalogue(const SessionOptions& session) {
    // One look per flavour and platform for the whole process: check reads every script first.
    static std::map<std::pair<int, int>, std::optional<KnownNames>> made;
    return [session](const LaunchSettings& launch) -> const KnownNames* {
        const std::pair<int, int> key{int(launch.flavor), int(launch.platform)};
        auto it = made.find(key);
        if (it == made.end()) {
            std::string error;
            // A failed look is stored as an empty optional, so it is not tried again; its error
            // text is dropped here.
            it = made.emplace(key, build_name_catalogue(session, launch, error)).first;
        }
        // A std::map does not move its elements when others are added, so the pointer stays valid
        // across later calls.
        return it->second ? &*it->second : nullptr;
    };
}

}  // namespace runner
