// The host stand-in: calls are recorded and fail when the host lacks the method; answers come back
// as object messages in a later frame, after a delay in real time, through the world's delivery.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/launch/launch_services.h"
#include "standins/host/host_stand_in.h"

namespace {

using engine::TraceEvent;
using engine::TraceKind;
using standins::host::HostStandIn;
using standins::host::VideoOutcome;

// Receives every answer the host gives and notes when it came.
class AnswerReceiver final : public engine::Behaviour {
public:
    // The frame and the real time are read when the answer is delivered, so a test can compare
    // them with the frame and clock it noted at the call.
    struct Received {
        std::string method, value;
        std::uint64_t frame;
        double real_time;
    };
    std::vector<Received> received;
    // Runs from the per-frame step, to make host calls from inside a frame.
    std::function<void()> on_update;

    void RewardCallBack(std::string v) { note("RewardCallBack", v); }
    void CleanPackageCallBack(std::string v) { note("CleanPackageCallBack", v); }
    void setEmail(std::string v) { note("setEmail", v); }
    void setPolicy(std::string v) { note("setPolicy", v); }
    void setMoreGame(std::string v) { note("setMoreGame", v); }

    // An answer names its method by string, and this table turns the string into a member
    // function. A new handler must be listed here as well as declared, or answers for it find no
    // receiver. The table is built on the first call and shared by the receivers of later worlds
    // too.
    const engine::MethodTable& methods() const override {
        static const auto table = engine::MethodTable::of<AnswerReceiver>({
            {"RewardCallBack", &AnswerReceiver::RewardCallBack},
            {"CleanPackageCallBack", &AnswerReceiver::CleanPackageCallBack},
            {"setEmail", &AnswerReceiver::setEmail},
            {"setPolicy", &AnswerReceiver::setPolicy},
            {"setMoreGame", &AnswerReceiver::setMoreGame},
        });
        return table;
    }
    // Calling an empty std::function throws, so a receiver whose test sets no on_update skips the
    // step.
    void update() override {
        if (on_update) on_update();
    }

private:
    // Each handler passes its own name, so the entries show which method an answer reached as well
    // as what it carried.
    void note(const char* method, const std::string& value) {
        received.push_back({method, value, world().time().frame_count(), world().time().realtime_since_startup()});
    }
};

// A behaviour whose name table lists nothing.
class Deaf final : public engine::Behaviour {};

// SetUp gives each test a fresh Android world with the host installed and a receiver-free scene. A
// test that needs another platform or several worlds resets the world and launches again.
class HostTest : public ::testing::Test {
protected:
    // Replaces world, sink and host together, so events() holds nothing from an earlier launch.
    // The sink is attached after the launch services are installed, so whatever they trace during
    // installation does not reach the counts in the tests.
    void launch(engine::PlatformKind platform = engine::PlatformKind::Android) {
        engine::WorldConfig config;
        config.platform = platform;
        world = std::make_unique<engine::World>(config);
        engine::install_launch_services(*world);
        sink = std::make_shared<engine::MemoryTraceSink>();
        world->trace().add_sink(sink);
        host = &standins::host::install_host(*world);
    }
    void SetUp() override { launch(); }

    // The object's name is the address an answer is sent to, so it must equal the first argument
    // of the host call. The component belongs to the world: the reference is dead once the world
    // is reset.
    AnswerReceiver& receiver(const std::string& name) {
        return world->create_object(name).add_component<AnswerReceiver>();
    }
    // Returns a filtered copy in the order of recording. Events that come later are not in it, so
    // a test asks again after running more frames.
    std::vector<TraceEvent> events(TraceKind kind) const {
        std::vector<TraceEvent> out;
        for (const TraceEvent& e : sink->events())
            if (e.kind == kind) out.push_back(e);
        return out;
    }
    // Matches the whole log line, not a part of it, so the tests that use it pin the exact
    // wording.
    bool logged(const std::string& text) const {
        for (const TraceEvent& e : events(TraceKind::Log))
            if (e.name == text) return true;
        return false;
    }

    std::unique_ptr<engine::World> world;
    std::shared_ptr<engine::MemoryTraceSink> sink;
    // Owns nothing. It refers to the host of the current world and has to be set anew whenever the
    // world is replaced.
    HostStandIn* host = nullptr;
};

TEST_F(HostTest, CallIsRecordedWithItsArguments) {
    world->android().call("ShowVideo", {"Zelk_RewardManager", "RewardCallBack", "7"});
    world->android().call("ShowAD");

    const auto calls = events(TraceKind::HostCall);
    // Asserted rather than expected, because the indexing below would run past the end of a
    // shorter list.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].name, "ShowVideo");
    EXPECT_EQ(calls[0].args, (std::vector<std::string>{"Zelk_RewardManager", "RewardCallBack", "7"}));
    EXPECT_TRUE(calls[0].ok);
    EXPECT_EQ(calls[1].name, "ShowAD");
    EXPECT_TRUE(calls[1].args.empty());
}

TEST_F(HostTest, EveryDefaultMethodIsImplemented) {
    // The game's whole call table, the button ad class names included.
    for (const char* method : {"ShowAD",
                               "ShowADOnStart",
                               "ShowADOnPause",
                               "ShowADOnFinish",
                               "ShowADOnPlay",
                               "ShowADOnAnyWhere",
                               "ShowADOnSetting",
                               "ShowADOnBack",
                               "ShowOPPO",
                               "ShowVIVO",
                               "ShowTestNative",
                               "ShowTestChaPing",
                               "Show233",
                               "ShowSanXing",
                               "VantaExit",
                               "ShowADByNiu",
                               "ShowADByFiveTimes",
                               "ShowVideo",
                               "CleanPackageData",
                               "SetEmail",
                               "SetPolicy",
                               "SetMoreGame",
                               "Policy",
                               "MoreGame",
                               "ShowTestTable",
                               "ShowOV"}) {
        EXPECT_TRUE(host->has_method(method)) << method;
        // ShowVideo and the Set calls are given an object, a method and a value in other tests.
        // Here they get no arguments at all, and that must not throw either.
        EXPECT_NO_THROW(world->android().call(method)) << method;
    }
}

TEST_F(HostTest, MissingMethodThrowsAfterBeingRecorded) {
    host->remove_method("ShowOPPO");
    EXPECT_FALSE(host->has_method("ShowOPPO"));

    // Stays empty if the call does not throw, so the comparison after the catch fails in that case
    // too.
    std::string message;
    try {
        world->android().call("ShowOPPO");
    } catch (const engine::AndroidBridgeError& e) {
        message = e.what();
    }
    // The text follows the JNI signature form: empty parentheses for a call without arguments and
    // V for a void result.
    EXPECT_EQ(message, "java.lang.NoSuchMethodError: no non-static method \"ShowOPPO()V\"");
    EXPECT_THROW(world->android().call("ShowX", {"a", "b"}), engine::AndroidBridgeError);

    // Both calls threw, yet both are in the trace with ok false, and the second keeps its
    // arguments. Recording therefore has to come before the check that throws.
    const auto calls = events(TraceKind::HostCall);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].name, "ShowOPPO");
    EXPECT_FALSE(calls[0].ok);
    EXPECT_EQ(calls[1].args, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(calls[1].ok);

    // A method added later is there from then on.
    host->add_method("ShowX");
    EXPECT_NO_THROW(world->android().call("ShowX"));
    EXPECT_TRUE(events(TraceKind::HostCall).back().ok);
}

TEST_F(HostTest, RemovedMethodGivesNoAnswer) {
    AnswerReceiver& r = receiver("Zelk_RewardManager");
    host->remove_method("ShowVideo");
    EXPECT_THROW(world->android().call("ShowVideo", {"Zelk_RewardManager", "RewardCallBack", "1"}),
                 engine::AndroidBridgeError);
    // An answer would show up only in a later frame, so the world runs on before the list is
    // checked.
    world->run_seconds(3);
    EXPECT_TRUE(r.received.empty());
}

TEST_F(HostTest, DesktopHasNoHost) {
    // launch() builds the new world before its assignment frees the old one. Without this reset
    // the two would exist side by side for a moment.
    world.reset();
    launch(engine::PlatformKind::Desktop);
    EXPECT_THROW(world->android().call("ShowAD"), engine::AndroidBridgeError);
    // Unlike a method missing on Android, a call on the desktop leaves no trace entry, since there
    // is no host to receive it.
    EXPECT_TRUE(events(TraceKind::HostCall).empty());
}

TEST_F(HostTest, CompletedVideoIsAnsweredAfterItsDelay) {
    AnswerReceiver& r = receiver("Zelk_RewardManager");
    host->set_video_outcome(VideoOutcome::Complete, 0.5);
    // Moves the clock off its start, so that a delay counted from zero instead of from the call
    // would arrive too early and be noticed.
    world->run_frames(3);
    const double called_at = world->time().realtime_since_startup();
    world->android().call("ShowVideo", {"Zelk_RewardManager", "RewardCallBack", "7"});

    // The two runs bracket the delay: at 0.45 s the answer is not yet due, and at 0.55 s it is.
    // The 0.05 s on either side leaves room for the length of a frame.
    world->run_seconds(0.45);
    EXPECT_TRUE(r.received.empty());
    world->run_seconds(0.1);
    ASSERT_EQ(r.received.size(), 1u);
    EXPECT_EQ(r.received[0].method, "RewardCallBack");
    EXPECT_EQ(r.received[0].value, "7");
    // At least, not exactly: delivery happens in a frame, so the answer comes with the first one
    // at or after the due time.
    EXPECT_GE(r.received[0].real_time, called_at + 0.5);

    // It went through the world's message delivery, and only once.
    const auto messages = events(TraceKind::ObjectMessage);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].name, "RewardCallBack");
    // The event's name is the method, and its arguments are the target object and the value.
    EXPECT_EQ(messages[0].args, (std::vector<std::string>{"Zelk_RewardManager", "7"}));
    EXPECT_TRUE(messages[0].ok);
    // Keeps running well past the due time, so a second delivery of the same answer would be seen.
    world->run_seconds(2);
    EXPECT_EQ(r.received.size(), 1u);
}

TEST_F(HostTest, SkippedVideoIsNeverAnswered) {
    AnswerReceiver& r = receiver("Zelk_RewardManager");
    host->set_video_outcome(VideoOutcome::Skip, 0.1);
    world->android().call("ShowVideo", {"Zelk_RewardManager", "RewardCallBack", "7"});
    world->run_seconds(5);
    EXPECT_TRUE(r.received.empty());
    // An empty queue shows that nothing was scheduled and is merely late, which an empty receiver
    // alone could not tell.
    EXPECT_EQ(world->messages().pending_messages(), 0u);
}

TEST_F(HostTest, RealTimeDelayRunsWhileTheGameIsFrozen) {
    AnswerReceiver& r = receiver("Zelk_RewardManager");
    // Set before the first frame, so game time never leaves zero while real time goes on.
    world->set_time_scale(0);
    world->android().call("ShowVideo", {"Zelk_RewardManager", "RewardCallBack", "x"});
    // Built from the constant, so the test still holds when the default delay is changed.
    world->run_seconds(HostStandIn::kDefaultVideoDelay + 0.1);
    ASSERT_EQ(r.received.size(), 1u);
    EXPECT_EQ(world->time().time(), 0.0);
}

TEST_F(HostTest, AnswerArrivesInALaterFrameThanTheCall) {
    // With no delay left, what holds the answer back is the frame rule alone.
    host->set_answer_delay(0);
    AnswerReceiver& r = receiver("Zelk_EmailManager");
    std::uint64_t call_frame = 0;
    // A call from inside a frame, after the message step: the answer still waits a frame.
    r.on_update = [&] {
        // call_frame doubles as the mark that the call was made, so later updates, including those
        // of the second half, do nothing. This needs a frame count above zero in the first update.
        if (call_frame) return;
        call_frame = world->time().frame_count();
        world->android().call("SetEmail", {"Zelk_EmailManager", "setEmail", ""});
        // Checked straight after the call, to show that the host does not answer from inside it.
        EXPECT_TRUE(r.received.empty());
    };
    world->run_frames(4);
    ASSERT_EQ(r.received.size(), 1u);
    EXPECT_GT(r.received[0].frame, call_frame);

    // A call between frames is answered in the next frame at the earliest.
    r.received.clear();
    // Taken after the last frame has finished, so any frame that follows has a higher count.
    const std::uint64_t frame_before = world->time().frame_count();
    world->android().call("SetEmail", {"Zelk_EmailManager", "setEmail", ""});
    EXPECT_TRUE(r.received.empty());
    world->run_frames(3);
    ASSERT_EQ(r.received.size(), 1u);
    EXPECT_GT(r.received[0].frame, frame_before);
}

TEST_F(HostTest, ServiceSettingsAreAnswered) {
    struct Case {
        const char* call;
        const char* object;
        const char* method;
        const char* configured;  // nullptr: the host's default answer
        const char* expected;
    };
    const Case cases[] = {
        {"SetEmail", "Zelk_EmailManager", "setEmail", nullptr, "wreckfield_service"},
        {"SetEmail", "Zelk_EmailManager", "setEmail", "-1", "-1"},
        {"SetPolicy", "Zelk_PolicyManager", "setPolicy", nullptr, "1"},
        {"SetPolicy", "Zelk_PolicyManager", "setPolicy", "-1", "-1"},
        {"SetMoreGame", "Zelk_MoreGameManager", "setMoreGame", nullptr, "1"},
        {"SetMoreGame", "Zelk_MoreGameManager", "setMoreGame", "-1", "-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " " + (c.configured ? c.configured : "default"));
        // Each case starts in a new world. Otherwise the "-1" set for one case would still be
        // configured in a later one, and objects of the same name would pile up.
        world.reset();
        launch();
        AnswerReceiver& r = receiver(c.object);
        // A null entry leaves the host untouched, so its built-in answer is tested. In the second
        // row "-1" replaces it, and the receiver must get "-1", not "game value".
        if (c.configured) host->set_answer(c.call, c.configured);
        // The call's own value is what the game passes along; the host answers with its own.
        world->android().call(c.call, {c.object, c.method, "game value"});
        world->run_frames(3);
        ASSERT_EQ(r.received.size(), 1u);
        EXPECT_EQ(r.received[0].method, c.method);
        EXPECT_EQ(r.received[0].value, c.expected);
    }
}

TEST_F(HostTest, ClearedAnswerIsNotGiven) {
    AnswerReceiver& r = receiver("Zelk_PolicyManager");
    // The method itself stays: the call below must still go through without throwing, and just no
    // answer follows. Removing the method would make it throw.
    host->clear_answer("SetPolicy");
    world->android().call("SetPolicy", {"Zelk_PolicyManager", "setPolicy", ""});
    world->run_seconds(1);
    EXPECT_TRUE(r.received.empty());
}

TEST_F(HostTest, AnswerDelayIsRealTime) {
    AnswerReceiver& r = receiver("Zelk_EmailManager");
    host->set_answer_delay(0.3);
    // With game time frozen, a delay measured in game time would never end. The runs below reach
    // 0.25 s and then 0.35 s, on either side of the 0.3 s delay.
    world->set_time_scale(0);
    world->android().call("SetEmail", {"Zelk_EmailManager", "setEmail", ""});
    world->run_seconds(0.25);
    EXPECT_TRUE(r.received.empty());
    world->run_seconds(0.1);
    EXPECT_EQ(r.received.size(), 1u);
}

TEST_F(HostTest, CleanPackageDataIsAnsweredToTheLogOutButton) {
    AnswerReceiver& r = receiver("Zelk_LogOutButton");
    // The call names no object or method, so the host itself supplies both, along with an empty
    // value.
    world->android().call("CleanPackageData");
    world->run_frames(3);
    ASSERT_EQ(r.received.size(), 1u);
    EXPECT_EQ(r.received[0].method, "CleanPackageCallBack");
    EXPECT_EQ(r.received[0].value, "");
}

TEST_F(HostTest, AnswerToAnAbsentObjectIsNotDelivered) {
    AnswerReceiver& inactive = receiver("Zelk_RewardManager");
    // An inactive object counts as absent: its answer fails with the same "not found" line as the
    // one for an object that was never created.
    inactive.game_object().set_active(false);
    // No video delay, so that both answers fall due within the three frames run below.
    host->set_video_outcome(VideoOutcome::Complete, 0);
    world->android().call("ShowVideo", {"Zelk_RewardManager", "RewardCallBack", "7"});
    world->android().call("SetEmail", {"Zelk_EmailManager", "setEmail", ""});  // no such object
    world->run_frames(3);

    EXPECT_TRUE(inactive.received.empty());
    const auto messages = events(TraceKind::ObjectMessage);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_FALSE(messages[0].ok);
    EXPECT_FALSE(messages[1].ok);
    EXPECT_TRUE(logged("SendMessage: object Zelk_RewardManager not found!"));
    EXPECT_TRUE(logged("SendMessage: object Zelk_EmailManager not found!"));
}

TEST_F(HostTest, AnswerToAReceiverWithoutTheMethodIsLogged) {
    // Here the object is found but its behaviour offers no such method, which gives a different
    // log line from an absent object.
    world->create_object("Zelk_MoreGameManager").add_component<Deaf>();
    world->android().call("SetMoreGame", {"Zelk_MoreGameManager", "setMoreGame", ""});
    world->run_frames(3);

    const auto messages = events(TraceKind::ObjectMessage);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_FALSE(messages[0].ok);
    EXPECT_TRUE(logged("SendMessage setMoreGame has no receiver on 'Zelk_MoreGameManager'"));
}

TEST_F(HostTest, AnswersSurviveASceneLoad) {
    // A pending answer waits in the world's message queue, which no scene load touches.
    world.reset();
    // Built by hand because launch() has no step for a build list, and the first scene is to be
    // loaded before the host goes in.
    engine::WorldConfig config;
    world = std::make_unique<engine::World>(config);
    engine::install_launch_services(*world);
    sink = std::make_shared<engine::MemoryTraceSink>();
    world->trace().add_sink(sink);
    world->set_build_list(
        {{"First", [](engine::World&, engine::Scene&) {}}, {"Second", [](engine::World&, engine::Scene&) {}}});
    world->load_first_scene();
    host = &standins::host::install_host(*world);
    AnswerReceiver& r = receiver("Zelk_RewardManager");
    // The receiver has to outlive the first scene, or the answer would arrive with no object to
    // take it and the test would say nothing about the queue.
    world->dont_destroy_on_load(r.game_object());

    host->set_video_outcome(VideoOutcome::Complete, 0.5);
    world->android().call("ShowVideo", {"Zelk_RewardManager", "RewardCallBack", "7"});
    // Requested before any frame has run since the call, so the 0.5 s answer is still waiting when
    // the scene changes.
    world->load_scene("Second");
    world->run_seconds(1);
    EXPECT_EQ(r.received.size(), 1u);
}

TEST_F(HostTest, ScheduledAnswersArriveInDueOrder) {
    AnswerReceiver& r = receiver("Zelk_EmailManager");
    // All three fall due within the first frame, so one delivery hands them over together.
    host->schedule_answer("Zelk_EmailManager", "setEmail", "late", 0.01);
    // Scheduled after "late" but due sooner, so it has to overtake it. "early too" has the same
    // due time and must keep its place behind "early".
    host->schedule_answer("Zelk_EmailManager", "setEmail", "early", 0.005);
    host->schedule_answer("Zelk_EmailManager", "setEmail", "early too", 0.005);
    world->run_frames(3);
    ASSERT_EQ(r.received.size(), 3u);
    EXPECT_EQ(r.received[0].value, "early");
    EXPECT_EQ(r.received[1].value, "early too");
    EXPECT_EQ(r.received[2].value, "late");
}

}  // namespace
