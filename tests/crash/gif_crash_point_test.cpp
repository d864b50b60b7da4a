// Crash points of the GIF cache: a launch whose GIF service downloads a promotion GIF of many
// frames and writes its frame and list files is killed with SIGKILL while it writes them, as the
// system kills an app, one to three times in a row on the same phone (so a launch rewriting what a
// kill cut is killed too). Then two launches run through: each must show the whole animation,
// every frame with its picture and delay, the second one rebuilt from the device; the device must
// never hold a list file naming a frame that is not there; and no temporary of a cut write may
// be left once a launch has started.
//
// Each launch is a process of its own, forked from a worker process; the test forks
// WF_CRASH_JOBS workers (default: the processors, at least 2), which share WF_GIF_CRASH_POINTS
// phones (default 36) of a GIF of WF_GIF_CRASH_FRAMES frames (default 300). A longer run:
//   WF_GIF_CRASH_POINTS=300 WF_GIF_CRASH_FRAMES=1500 build/tests/test_crash --gtest_filter='GifCrash*'

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/io/files.h"
#include "engine/launch/launch_services.h"
#include "engine/media/texture.h"
#include "game/promotion/gif_feed.h"
#include "game/promotion/gif_handler.h"
#include "game/promotion/gif_list_file.h"
#include "kit/gif/gif_encoder.h"
#include "test_world.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const char* const product = "com.studio.drift";

int env_int(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::max(1, std::atoi(v)) : fallback;
}

// Frame i of the GIF: one colour that tells i apart, and a delay of 2 to 6 hundredths.
engine::Color32 colour_of(int i) { return {std::uint8_t(i & 0xFF), std::uint8_t(40 + (i >> 8) * 30), 100, 255}; }
int hundredths_of(int i) { return 2 + i % 5; }

std::vector<std::uint8_t> make_gif(int frames) {
    kit::gif::GifEncoder encoder(8, 8);
    for (int i = 0; i < frames; ++i) {
        const std::vector<engine::Color32> pixels(64, colour_of(i));
        encoder.add_frame(pixels, hundredths_of(i));
    }
    return encoder.finish();
}

// One phone and the build's assets, with the GIF among its streaming assets.
struct Phone {
    fs::path data;
    fs::path assets;
    fs::path persistent() const { return data / "persistent"; }
};

// What the device holds of the GIF, read from outside the game.
enum class DeviceState { Nothing, FramesWithoutList, Whole, ListOfMissingFrames };

DeviceState device_state(const Phone& phone) {
    const fs::path base = phone.persistent() / (std::string(product) + "_gif_");
    const fs::path list = base.string() + ".txt";
    if (!fs::exists(list))
        return fs::exists(base.string() + "0.png") ? DeviceState::FramesWithoutList : DeviceState::Nothing;
    const std::optional<promotion::GifListFile> parsed = promotion::parse_gif_list(engine::files::read_all_lines(list));
    if (!parsed) return DeviceState::ListOfMissingFrames;
    for (std::size_t i = 0; i < parsed->delays.size(); ++i)
        if (!fs::exists(base.string() + std::to_string(i) + ".png")) return DeviceState::ListOfMissingFrames;
    return DeviceState::Whole;
}

std::set<std::string> temporaries_in(const fs::path& folder) {
    std::set<std::string> out;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(".") && name.ends_with(engine::files::temporary_suffix)) out.insert(name);
    }
    return out;
}

// One launch: the GIF service and its feed over the one GIF, until the feed is done. Its report:
// the record's frame count, whether every frame had its picture and delay, and the temporaries
// left in the persistent folder once the launch had started; or "-1 0 0" and why the launch
// failed. It never returns into the test (which would run on in this process).
std::string launch_report(const Phone& phone) {
    engine::WorldConfig config;
    config.data_folder = phone.data;
    config.assets_folder = phone.assets;
    config.platform = engine::PlatformKind::Desktop;
    auto world = std::make_unique<engine::World>(config);
    engine::install_launch_services(*world);
    const int leftovers = int(temporaries_in(phone.persistent()).size());
    engine::GameObject& object = world->create_object("MyGifHandler");
    auto& handler = object.add_component<promotion::MyGifHandler>();
    auto& feed = object.add_component<promotion::PromotionGifFeed>();
    feed.addresses = {std::string("gifs/") + product + ".gif"};
    for (int i = 0; i < 20000 && !feed.done(); ++i) world->step_frame();
    const promotion::GifRecord record = handler.GetFromArray(product);
    bool pictures = record != nullptr;
    if (record) {
        for (std::size_t i = 0; i < record->MyGif.size(); ++i) {
            const kit::gif::GifFrame& f = record->MyGif[i];
            const engine::Color32 want = colour_of(int(i));
            const engine::Color32 got = f.texture ? f.texture->get_pixel(3, 3) : engine::Color32{};
            pictures = pictures && got.r == want.r && got.g == want.g && got.b == want.b &&
                       f.delay == float(hundredths_of(int(i))) / 100.0f;
        }
    }
    std::ostringstream line;
    line << (record ? int(record->MyGif.size()) : -1) << ' ' << pictures << ' ' << leftovers << '\n';
    return line.str();
}

[[noreturn]] void run_launch(const Phone& phone, int report) {
    std::string text;
    int status = 0;
    try {
        text = launch_report(phone);
    } catch (const std::exception& e) {
        text = std::string("-1 0 0 the launch failed: ") + e.what() + "\n";
        status = 2;
    } catch (...) {
        text = "-1 0 0 the launch failed\n";
        status = 2;
    }
    if (report >= 0 && ::write(report, text.data(), text.size()) != ssize_t(text.size())) status = 3;
    ::_exit(status);
}

struct LaunchResult {
    int frames = -1;
    bool pictures = false;
    int leftovers = 0;
    std::string failure;  // why the launch failed, if it did
};

LaunchResult launch_through(const Phone& phone) {
    int fds[2];
    if (::pipe(fds) != 0) std::abort();
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        run_launch(phone, fds[1]);
    }
    ::close(fds[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, std::size_t(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    LaunchResult result;
    std::istringstream in(text);
    in >> result.frames >> result.pictures >> result.leftovers;
    std::getline(in >> std::ws, result.failure);
    return result;
}

// A launch killed `delay` after a write of the cache began (a temporary of its own appeared), or
// `delay` after its start when `from_start`. False when it ended before the kill.
bool launch_and_kill(const Phone& phone, std::chrono::microseconds delay, bool from_start) {
    const std::set<std::string> left_before = temporaries_in(phone.persistent());
    auto writing = [&] {
        for (const std::string& name : temporaries_in(phone.persistent()))
            if (!left_before.count(name)) return true;
        return false;
    };
    const auto started = Clock::now();
    const pid_t child = ::fork();
    if (child == 0) run_launch(phone, -1);
    std::optional<Clock::time_point> kill_at;
    if (from_start) kill_at = started + delay;
    int status = 0;
    for (;;) {
        if (::waitpid(child, &status, WNOHANG) == child) return false;
        if (!kill_at && writing()) kill_at = Clock::now() + delay;
        if (kill_at && Clock::now() >= *kill_at) break;
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status);
}

struct Tally {
    int kills = 0, cut_by_a_kill = 0, whole_after_a_kill = 0, temporaries_left = 0;
    int list_of_missing_frames = 0, launches_not_whole = 0, rebuilt_not_whole = 0, sweeps_missed = 0;
    std::string first_problem;

    void problem(const std::string& what) {
        if (first_problem.empty()) first_problem = what;
    }
};

// One phone: one to three kills in a row, then two launches that must show the whole GIF.
// `window`: how long writing the GIF's files takes; `whole`: how long a launch takes.
void run_phone(int index, int frames, std::chrono::microseconds window, std::chrono::microseconds whole,
               const fs::path& assets, Tally& tally) {
    wf_test::TemporaryFolder folder;
    const Phone phone{folder.path(), assets};
    std::mt19937 random(std::uint32_t(7000 + index));
    const int kills = 1 + index % 3;
    for (int k = 0; k < kills; ++k) {
        const bool from_start = (index + k) % 4 == 3;
        const long long span = std::max<long long>(1, (from_start ? whole : window).count());
        const auto delay = std::chrono::microseconds(std::uniform_int_distribution<long long>(0, span)(random));
        if (!launch_and_kill(phone, delay, from_start)) continue;
        ++tally.kills;
        tally.temporaries_left += !temporaries_in(phone.persistent()).empty();
        switch (device_state(phone)) {
            case DeviceState::Nothing: break;
            case DeviceState::FramesWithoutList: ++tally.cut_by_a_kill; break;
            case DeviceState::Whole: ++tally.whole_after_a_kill; break;
            case DeviceState::ListOfMissingFrames:
                ++tally.list_of_missing_frames;
                tally.problem("a kill left a list file naming frame files that are not there");
                break;
        }
    }
    for (int run = 0; run < 2; ++run) {
        const DeviceState before = device_state(phone);
        const LaunchResult shown = launch_through(phone);
        if (shown.leftovers > 0) {
            ++tally.sweeps_missed;
            tally.problem("a launch started with " + std::to_string(shown.leftovers) + " temporaries of cut writes");
        }
        if (!shown.failure.empty()) tally.problem(shown.failure);
        if (shown.frames != frames || !shown.pictures) {
            ++(run == 0 ? tally.launches_not_whole : tally.rebuilt_not_whole);
            tally.problem("launch " + std::to_string(run + 1) + " after the kills showed " +
                          std::to_string(shown.frames) + " of " + std::to_string(frames) + " frames" +
                          (shown.pictures ? "" : ", not all of them right") +
                          (before == DeviceState::Whole ? " (the device looked whole)" : ""));
        }
    }
    if (device_state(phone) != DeviceState::Whole) tally.problem("the device holds no whole set after two launches");
}

TEST(GifCrashPoints, AKillWhileAGifIsWrittenLeavesItWholeOrRebuiltNeverCut) {
    const int phones = env_int("WF_GIF_CRASH_POINTS", 36);
    const int frames = env_int("WF_GIF_CRASH_FRAMES", 300);
    const int jobs = std::min(phones, env_int("WF_CRASH_JOBS", std::max(2u, std::thread::hardware_concurrency())));
    wf_test::TemporaryFolder assets;
    fs::create_directories(assets.path() / "StreamingAssets/gifs");
    engine::files::write_all_bytes(assets.path() / "StreamingAssets/gifs" / (std::string(product) + ".gif"),
                                   make_gif(frames));

    // One launch played through: it must show the GIF, and it times the writing of its files.
    wf_test::TemporaryFolder calibration;
    const Phone phone{calibration.path(), assets.path()};
    const auto started = Clock::now();
    const LaunchResult first = launch_through(phone);
    const auto duration = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started);
    ASSERT_EQ(first.frames, frames);
    ASSERT_TRUE(first.pictures);
    ASSERT_EQ(device_state(phone), DeviceState::Whole);
    const fs::path list = phone.persistent() / (std::string(product) + "_gif_.txt");
    const fs::path frame0 = phone.persistent() / (std::string(product) + "_gif_0.png");
    const auto window = std::max(
        std::chrono::microseconds(1000),
        std::chrono::duration_cast<std::chrono::microseconds>(fs::last_write_time(list) - fs::last_write_time(frame0)));

    // Workers are processes too: each forks its launches from a process of one thread.
    std::vector<pid_t> workers;
    std::vector<int> reports;
    for (int j = 0; j < jobs; ++j) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t worker = ::fork();
        if (worker == 0) {
            ::close(fds[0]);
            Tally tally;
            for (int i = j; i < phones; i += jobs) run_phone(i, frames, window, duration, assets.path(), tally);
            std::ostringstream out;
            out << tally.kills << ' ' << tally.cut_by_a_kill << ' ' << tally.whole_after_a_kill << ' '
                << tally.temporaries_left << ' ' << tally.list_of_missing_frames << ' ' << tally.launches_not_whole
                << ' ' << tally.rebuilt_not_whole << ' ' << tally.sweeps_missed << '\n'
                << tally.first_problem;
            const std::string text = out.str();
            const bool written = ::write(fds[1], text.data(), text.size()) == ssize_t(text.size());
            ::_exit(written ? 0 : 3);
        }
        ::close(fds[1]);
        workers.push_back(worker);
        reports.push_back(fds[0]);
    }
    Tally total;
    std::vector<std::string> problems;
    for (std::size_t j = 0; j < workers.size(); ++j) {
        std::string text;
        char buffer[512];
        for (ssize_t n; (n = ::read(reports[j], buffer, sizeof buffer)) > 0;) text.append(buffer, std::size_t(n));
        ::close(reports[j]);
        int status = 0;
        ::waitpid(workers[j], &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "worker " << j << " status " << status;
        std::istringstream in(text);
        Tally t;
        in >> t.kills >> t.cut_by_a_kill >> t.whole_after_a_kill >> t.temporaries_left >> t.list_of_missing_frames >>
            t.launches_not_whole >> t.rebuilt_not_whole >> t.sweeps_missed;
        std::string problem;
        std::getline(in, problem);
        std::getline(in, problem);
        if (!problem.empty()) problems.push_back(problem);
        total.kills += t.kills;
        total.cut_by_a_kill += t.cut_by_a_kill;
        total.whole_after_a_kill += t.whole_after_a_kill;
        total.temporaries_left += t.temporaries_left;
        total.list_of_missing_frames += t.list_of_missing_frames;
        total.launches_not_whole += t.launches_not_whole;
        total.rebuilt_not_whole += t.rebuilt_not_whole;
        total.sweeps_missed += t.sweeps_missed;
    }
    std::printf(
        "gif crash points: %d kills on %d phones of a %d-frame GIF (a launch %.0f ms, writing its files %.0f ms): %d "
        "left "
        "it cut, %d whole, %d left temporaries; %d lists of missing frames, %d launches and %d rebuilds not whole, "
        "%d launches started with temporaries\n",
        total.kills, phones, frames, duration.count() / 1000.0, window.count() / 1000.0, total.cut_by_a_kill,
        total.whole_after_a_kill, total.temporaries_left, total.list_of_missing_frames, total.launches_not_whole,
        total.rebuilt_not_whole, total.sweeps_missed);
    for (const std::string& p : problems) ADD_FAILURE() << p;
    EXPECT_EQ(total.list_of_missing_frames, 0);
    EXPECT_EQ(total.launches_not_whole, 0);
    EXPECT_EQ(total.rebuilt_not_whole, 0);
    EXPECT_EQ(total.sweeps_missed, 0);
    // The kills are what the test is for: most must land, and some must cut a set.
    EXPECT_GE(total.kills, phones);
    EXPECT_GT(total.cut_by_a_kill, 0);
}

}  // namespace
