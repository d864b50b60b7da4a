// A purchase on the vehicle screen takes the price and unlocks the vehicle: two values, one
// settings transaction. A launch killed with SIGKILL in the middle (the system killing the app)
// must leave the phone with both written or neither, never the money gone and the vehicle still
// locked. The child process plays the game build's own vehicle screen; the parent kills it, then
// opens the phone's store as the next launch would.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/core/world.h"
#include "engine/io/settings_store.h"
#include "engine/ui/ui_input.h"
#include "game/build/launch.h"
#include "game/shared/scene_names.h"
#include "game/shared/settings_keys.h"
#include "test_world.h"

namespace {

namespace fs = std::filesystem;
namespace keys = shared::keys;

constexpr int kPrice = 1500;  // the second vehicle's price in game.json
const std::string kKey = keys::vehicle_key(1);

enum class Kill {
    AfterTheFirstWrite,  // the child kills itself when the store reports the purchase's first write
    FromOutside,         // the parent kills the child at a random moment of a loop of purchases
};

void press(engine::World& world, const char* name) {
    engine::GameObject* go = world.find(name);
    if (!go) {
        std::fprintf(stderr, "no active %s\n", name);
        std::_Exit(2);
    }
    engine::Ref<engine::GameObject> target(*go);
    world.queue_input([target] { engine::press(target); });
    world.step_frame();
}

// The child: the vehicle screen on the second vehicle, bought over and over (each time the money
// is put back and the vehicle locked again, in one transaction of the test's own).
[[noreturn]] void buy_until_killed(const fs::path& phone, Kill kill, int ready_fd) {
    game::LaunchOptions options;
    options.data_folder = phone;
    game::Launch launch = game::launch(options);
    engine::World& world = *launch.world;
    world.load_scene(shared::scenes::vehicleSelection);
    world.run_frames(2);
    press(world, "NextVehicleButton");
    // The parent's clock for the kill starts now, whatever the launch cost (a sanitizer build's
    // is many times the default build's).
    const char ready = 1;
    if (write(ready_fd, &ready, 1) != 1) std::_Exit(2);
    if (kill == Kill::AfterTheFirstWrite) {
        // Called after each durable write, the first of a group before the second is reported:
        // with the two values written one by one, this is the moment between them.
        world.settings().set_write_observer([](const engine::SettingsWrite& write) {
            if (write.key == keys::TotalEarning && write.value_text == "0") raise(SIGKILL);
        });
    }
    for (;;) {
        world.settings().transaction([](engine::SettingsStore::Batch& batch) {
            batch.set_int(keys::TotalEarning, kPrice);
            batch.set_int(kKey, 0);
        });
        world.run_frames(2);  // the buy button shows again
        press(world, "BuyButton");
    }
}

struct Outcome {
    int status = 0;
    bool has_balance = false;
    int balance = 0;
    int key = 0;
};

Outcome run_and_kill(const fs::path& phone, Kill kill, std::chrono::microseconds after) {
    int ready[2];
    if (pipe(ready) != 0) throw std::runtime_error("pipe failed");
    const pid_t pid = fork();
    if (pid == 0) {
        close(ready[0]);
        buy_until_killed(phone, kill, ready[1]);
    }
    close(ready[1]);
    char byte = 0;
    const bool started = read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    if (started && kill == Kill::FromOutside) {
        std::this_thread::sleep_for(after);
        ::kill(pid, SIGKILL);
    }
    Outcome out;
    waitpid(pid, &out.status, 0);
    engine::SettingsStore store((phone / "settings.db").string());
    out.has_balance = store.has_key(keys::TotalEarning);
    out.balance = store.get_int(keys::TotalEarning, 0);
    out.key = store.get_int(kKey, 0);
    return out;
}

bool killed(int status) { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }

TEST(PurchaseKill, AKillBetweenTheTwoWritesKeepsBoth) {
    wf_test::TemporaryFolder phone;
    const Outcome out = run_and_kill(phone.path(), Kill::AfterTheFirstWrite, {});
    ASSERT_TRUE(killed(out.status)) << "child status " << out.status;
    EXPECT_EQ(out.balance, 0);
    EXPECT_EQ(out.key, 1) << "the money was taken and the vehicle left locked";
}

TEST(PurchaseKill, AKillAtAnyMomentLeavesBothWritesOrNeither) {
    std::mt19937 random(12);
    int bought = 0, not_bought = 0;
    for (int run = 0; run < 30; ++run) {
        wf_test::TemporaryFolder phone;
        // A purchase round (put back, two frames, the press) takes a few milliseconds.
        const auto after = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 30'000)(random));
        const Outcome out = run_and_kill(phone.path(), Kill::FromOutside, after);
        SCOPED_TRACE("run " + std::to_string(run) + ", killed after " + std::to_string(after.count()) + " µs");
        ASSERT_TRUE(killed(out.status)) << "child status " << out.status;
        if (!out.has_balance) continue;  // killed before the first purchase was set up
        const bool purchase_whole = out.balance == 0 && out.key == 1;
        const bool untouched = out.balance == kPrice && out.key == 0;
        EXPECT_TRUE(purchase_whole || untouched) << "balance " << out.balance << ", " << kKey << " " << out.key;
        (purchase_whole ? bought : not_bought) += 1;
    }
    std::printf("kills after a whole purchase: %d, before one: %d\n", bought, not_bought);
}

}  // namespace
