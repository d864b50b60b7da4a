// The platform services of a launch: the Android bridge, the application's URL opener and quit,
// and keyboard input within a frame.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "test_world.h"

namespace {

using engine::AndroidBridgeError;
using engine::PlatformKind;
using engine::TraceKind;
using wf_test::TestWorld;

// Plays the host side of the bridge. An accepted call is noted as the method and its argument
// count, so ShowVideo with three arguments becomes "ShowVideo/3"; the argument values are not
// kept.
class RecordingHost : public engine::HostActivity {
public:
    std::vector<std::string> calls;
    void call(const std::string& method, const std::vector<std::string>& args) override {
        // Throws before the note is written, so a refused call leaves no entry in the list.
        if (method == "Missing") throw AndroidBridgeError("no method " + method);
        calls.push_back(method + "/" + std::to_string(args.size()));
    }
};

engine::WorldConfig on(PlatformKind kind) {
    engine::WorldConfig config;
    config.platform = kind;
    return config;
}

TEST(AndroidBridge, CallsReachTheHostAndEveryFailureIsAnAndroidBridgeError) {
    TestWorld world(on(PlatformKind::Android), wf_test::DataFolder::None);
    EXPECT_THROW(world->android().call("ShowAD"), AndroidBridgeError) << "no host activity installed";
    auto host = std::make_shared<RecordingHost>();
    world->android().set_host(host);
    world->android().call("ShowVideo", {"a", "b", "c"});
    EXPECT_THAT(host->calls, testing::ElementsAre("ShowVideo/3"));
    // The host takes any number of arguments and refuses nothing but "Missing", so this error has
    // to come from the bridge itself: three arguments pass, four do not.
    EXPECT_THROW(world->android().call("ShowVideo", {"a", "b", "c", "d"}), AndroidBridgeError);
    EXPECT_THROW(world->android().call("Missing"), AndroidBridgeError);
}

TEST(AndroidBridge, OffAndroidThereIsNoHostActivity) {
    TestWorld world(on(PlatformKind::Desktop), wf_test::DataFolder::None);
    // A host is installed on purpose: the failure below then comes from the platform, not from an
    // empty host slot.
    world->android().set_host(std::make_shared<RecordingHost>());
    EXPECT_THROW(world->android().call("ShowAD"), AndroidBridgeError);
    EXPECT_FALSE(world->application().is_mobile());
}

TEST(Application, UrlOpensAndQuitAreTracedAndQuitOnlyOnce) {
    TestWorld world({}, wf_test::DataFolder::None);
    world->application().open_url("market://details?id=com.example");
    world->application().quit();
    // The repeated quit must add no second trace event, while quit_requested stays true.
    world->application().quit();
    EXPECT_TRUE(world->application().quit_requested());
    ASSERT_EQ(world.events(TraceKind::UrlOpen).size(), 1u);
    EXPECT_EQ(world.events(TraceKind::UrlOpen)[0].name, "market://details?id=com.example");
    EXPECT_EQ(world.events(TraceKind::Quit).size(), 1u);
}

TEST(Application, PlatformNamesRoundTrip) {
    for (PlatformKind kind : {PlatformKind::Android, PlatformKind::IPhone, PlatformKind::Desktop}) {
        PlatformKind parsed{};
        ASSERT_TRUE(engine::parse_platform_kind(engine::platform_kind_name(kind), parsed));
        EXPECT_EQ(parsed, kind);
    }
    // Starts from a known value, to show that a name that fails to parse leaves the output
    // argument as it was.
    PlatformKind untouched = PlatformKind::Desktop;
    EXPECT_FALSE(engine::parse_platform_kind("symbian", untouched));
    EXPECT_EQ(untouched, PlatformKind::Desktop);
}

TEST(Input, KeyDownLastsOneFrameWhileTheKeyIsHeld) {
    TestWorld world({}, wf_test::DataFolder::None);
    world->input().press("Escape");
    EXPECT_TRUE(world->input().get_key_down("Escape"));
    // The end of the frame clears the key-down edge but not the held state, so get_key stays true
    // until the release. The edges show at once: neither press nor release needs a frame first.
    world.frames(1);
    EXPECT_FALSE(world->input().get_key_down("Escape"));
    EXPECT_TRUE(world->input().get_key("Escape"));
    world->input().release("Escape");
    EXPECT_TRUE(world->input().get_key_up("Escape"));
    EXPECT_FALSE(world->input().get_key("Escape"));
}

// A key has one name as the runner and the input service give it ("A", "LeftShift") and is also
// asked for by its string name, as string key queries name it ("a", "left shift"): both name the
// same key, held, down and up alike. Any other name is no key: never held, pressing it does
// nothing.
TEST(Input, KeysAnswerToTheirNameAndToTheirStringName) {
    const std::vector<engine::Input::KeyName>& keys = engine::Input::key_table();
    // The table is the one key_names() lists, and no name stands for two keys.
    std::vector<std::string> named;
    std::set<std::string> every_name;
    for (const auto& k : keys) {
        named.push_back(k.name);
        EXPECT_TRUE(every_name.insert(k.name).second) << k.name;
        EXPECT_TRUE(every_name.insert(k.string_name).second) << k.string_name;
    }
    EXPECT_EQ(named, engine::Input::key_names());
    // String names as scripts and scenes write them, one of each kind.
    const std::map<std::string, std::string> spelt = {
        {"A", "a"},           {"Alpha0", "0"},       {"Keypad7", "[7]"}, {"F12", "f12"},
        {"Escape", "escape"}, {"PageUp", "page up"}, {"UpArrow", "up"},  {"LeftControl", "left ctrl"},
    };
    for (const auto& [name, string_name] : spelt) EXPECT_EQ(engine::Input::key_of(string_name), name);

    for (const auto& [name, string_name] : keys) {
        SCOPED_TRACE(name);
        engine::Input input;
        EXPECT_EQ(engine::Input::key_of(string_name), name);
        EXPECT_EQ(engine::Input::key_of(name), name);
        input.press(name);
        EXPECT_TRUE(input.get_key(string_name));
        EXPECT_TRUE(input.get_key_down(string_name));
        input.end_frame();
        input.release(string_name);
        EXPECT_FALSE(input.get_key(name)) << "released by its string name";
        EXPECT_TRUE(input.get_key_up(name));
    }

    engine::Input input;
    for (const char* unknown : {"Esc", "ESCAPE", "leftshift", "Left Shift", "[enter]", "", "aa"}) {
        SCOPED_TRACE(unknown);
        EXPECT_EQ(engine::Input::key_of(unknown), "");
        input.press(unknown);
        EXPECT_FALSE(input.get_key(unknown));
    }
    EXPECT_FALSE(input.get_key("Escape"));
}

TEST(Input, FingersKeepWhereTheyLandedAndStayDownAcrossFramesUntilLifted) {
    // A bare Input without a world, so the test has to end the frame by hand.
    engine::Input input;
    input.touch_down(3, {100, 50});
    input.touch_down(7, {900, 40});
    input.touch_move(3, {140, 80});
    input.touch_move(5, {1, 1});  // no such finger
    input.end_frame();
    ASSERT_EQ(input.touches().size(), 2u);
    EXPECT_EQ(input.touches()[0].finger_id, 3);
    EXPECT_EQ(input.touches()[0].position, (engine::Vector2{140, 80}));
    EXPECT_EQ(input.touches()[0].start_position, (engine::Vector2{100, 50}));
    input.touch_down(3, {150, 90});  // down again while down is a move
    EXPECT_EQ(input.touch(3)->start_position, (engine::Vector2{100, 50}));
    // Lifting removes the touch at once, with no end_frame between, and touch() then gives null.
    // Finger 7 moves up to index 0, so a finger has to be found by its id, not by its index.
    input.touch_up(3);
    EXPECT_EQ(input.touch(3), nullptr);
    ASSERT_EQ(input.touches().size(), 1u);
    EXPECT_EQ(input.touches()[0].finger_id, 7);
    EXPECT_EQ(input.acceleration(), (engine::Vector3{0, 0, -1})) << "a phone lying flat";
}

}  // namespace
