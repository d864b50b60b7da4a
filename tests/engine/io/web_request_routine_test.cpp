/*
 * Runs web requests inside a behaviour's routine and checks when it resumes, what it receives and
 * what happens when its object is switched off. The fixture builds a World over a fresh temporary
 * folder. A test adds a Fetcher with an address, then steps frames up to a fixed bound until the
 * routine sets finished, and reads the outcome from the Fetcher's public fields.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/io/files.h"
#include "engine/io/web_request.h"
#include "engine/launch/launch_services.h"
#include "local_http_server.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::LocalHttpServer;

// Fetches `url` in a routine started at its first frame, as the game's picture loaders do.
class Fetcher : public Behaviour {
public:
    std::string url;
    std::string result;
    std::uint64_t resumed_in_frame = 0;
    bool finished = false;

    void start() override { start_routine(fetch()); }

    Routine fetch() {
        // This local lives in the coroutine frame, so the request stays alive across the wait and
        // is let go when the routine is destroyed.
        auto request = world().web().get(url);
        co_await wait_for(request);
        resumed_in_frame = world().time().frame_count();
        // Folds both outcomes into one string: a failure keeps its message behind "error: ", which
        // lets a test tell it from body text.
        result = request->error().empty() ? request->text() : "error: " + request->error();
        finished = true;
    }
};

class WebRequestRoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("wf_web_routine_" + std::to_string(::getpid()));
        // Clears what an earlier process with the same id may have left; a folder that does not
        // exist is no error here.
        fs::remove_all(root);
        files::create_folders(root / "data");
        files::create_folders(root / "assets" / "StreamingAssets");
        world = std::make_unique<World>(WorldConfig{root / "data", root / "assets"});
        engine::install_launch_services(*world);
    }
    void TearDown() override {
        // The world goes first, so it is torn down while its folders still exist.
        world.reset();
        fs::remove_all(root);
    }

    Fetcher& add_fetcher(const std::string& url) {
        auto& fetcher = world->create_object("Fetcher").add_component<Fetcher>();
        // Setting the address after add_component is in time because start() runs at the first
        // frame; it must be set before the next step_frame.
        fetcher.url = url;
        return fetcher;
    }

    fs::path root;
    std::unique_ptr<World> world;
};

TEST_F(WebRequestRoutineTest, RoutineResumesOnceTheRequestIsDone) {
    const fs::path picture = world->data_folders().streaming_assets / "ConsentS1.jpg";
    files::write_all_text(picture, "picture bytes");
    Fetcher& fetcher = add_fetcher("file:///" + picture.string());
    for (int i = 0; i < 10 && !fetcher.finished; ++i) {
        world->step_frame();
    }
    ASSERT_TRUE(fetcher.finished);
    EXPECT_EQ(fetcher.result, "picture bytes");
    EXPECT_EQ(world->web().active_count(), 0u);
}

TEST_F(WebRequestRoutineTest, FailedRequestResumesWithItsError) {
    Fetcher& fetcher = add_fetcher((world->data_folders().streaming_assets / "absent.jpg").string());
    // Ten frames without sleeping are enough for a local file, and the bound turns a routine that
    // does not resume into a failed assertion.
    for (int i = 0; i < 10 && !fetcher.finished; ++i) {
        world->step_frame();
    }
    ASSERT_TRUE(fetcher.finished);
    EXPECT_NE(fetcher.result.find("error: cannot open file"), std::string::npos) << fetcher.result;
}

TEST_F(WebRequestRoutineTest, DeactivatingTheObjectCancelsTheTransfer) {
    LocalHttpServer server;
    server.add("/hang", [](LocalHttpServer& s, int socket) { s.stall(socket); });
    Fetcher& fetcher = add_fetcher(server.url("/hang"));
    // Up to 400 rounds of 5 ms, about two seconds, for the request to reach the server; the frames
    // have to keep running meanwhile.
    for (int i = 0; i < 400 && server.requests() == 0; ++i) {
        world->step_frame();
        ::usleep(5000);
    }
    ASSERT_EQ(server.requests(), 1);
    EXPECT_EQ(world->web().active_count(), 1u);

    fetcher.game_object().set_active(false);  // stops its routines, and the wait held the request
    world->step_frame();
    EXPECT_FALSE(fetcher.finished);
    EXPECT_EQ(world->web().active_count(), 0u);
    // No frames are stepped here, so the connection has to close without further help from the
    // world.
    for (int i = 0; i < 200 && server.closed_by_client() == 0; ++i) {
        ::usleep(5000);
    }
    EXPECT_EQ(server.closed_by_client(), 1);
}

}  // namespace
}  // namespace engine
