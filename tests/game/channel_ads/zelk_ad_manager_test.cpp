// The channel ad manager: each placement is one host call, failed calls log the framework's text
// and go no further, the counting ShowOV keeps its count in the settings store, and a rewarded
// video pays its newest reward once when the host's answer arrives.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "channel_fixture.h"
#include "engine/io/settings_store.h"
#include "engine/platform/android_bridge.h"
#include "game/shared/settings_keys.h"

namespace {

using channel_ads::ZelkADManager;
using channel_ads::ZelkRewardManager;
using Strings = std::vector<std::string>;

// Adds no scene launch of its own, unlike RewardTest: the placement calls are static and need no
// object in a scene.
class ZelkADManagerTest : public channel_test::ChannelFixture {};

TEST_F(ZelkADManagerTest, EachPlacementMakesItsHostCall) {
    struct Case {
        const char* placement;
        void (*call)();
        // The host methods expected in call order. The name can differ from the placement's, as
        // with ShowTestTable, and ShowOV makes two calls.
        Strings methods;
    };
    const std::vector<Case> cases = {
        {"ShowTestNative", ZelkADManager::ShowTestNative, {"ShowTestNative"}},
        {"ShowTestTable", ZelkADManager::ShowTestTable, {"ShowTestChaPing"}},
        {"ShowADOnPlay", ZelkADManager::ShowADOnPlay, {"ShowADOnPlay"}},
        {"ShowADOnAnyWhere", ZelkADManager::ShowADOnAnyWhere, {"ShowADOnAnyWhere"}},
        {"ShowADOnStart", ZelkADManager::ShowADOnStart, {"ShowADOnStart"}},
        {"ShowADOnSetting", ZelkADManager::ShowADOnSetting, {"ShowADOnSetting"}},
        {"ShowADOnFinish", ZelkADManager::ShowADOnFinish, {"ShowADOnFinish"}},
        {"ShowADOnPause", ZelkADManager::ShowADOnPause, {"ShowADOnPause"}},
        {"ShowADOnBack", ZelkADManager::ShowADOnBack, {"ShowADOnBack"}},
        {"VantaExit", ZelkADManager::VantaExit, {"VantaExit"}},
        {"ShowOPPO", ZelkADManager::ShowOPPO, {"ShowOPPO"}},
        {"ShowVIVO", ZelkADManager::ShowVIVO, {"ShowVIVO"}},
        {"ShowOV", [] { ZelkADManager::ShowOV(); }, {"ShowOPPO", "ShowVIVO"}},
        {"Show233", ZelkADManager::Show233, {"Show233"}},
        {"ShowSanXing", ZelkADManager::ShowSanXing, {"ShowSanXing"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placement);
        // The trace accumulates, so without clearing it each case would also see the calls of the
        // cases before it.
        tw.clear_trace();
        c.call();
        EXPECT_EQ(host_calls(), c.methods);
        for (const auto& e : host_call_events()) {
            EXPECT_TRUE(e.args.empty());
            EXPECT_TRUE(e.ok);
        }
        EXPECT_TRUE(log_lines().empty());
    }
}

TEST_F(ZelkADManagerTest, ShowADPassesItsStringsInOrder) {
    ZelkADManager::ShowAD("Custom");
    ZelkADManager::ShowAD("Custom", "Obj");
    ZelkADManager::ShowAD("Custom", "Obj", "Method");
    ZelkADManager::ShowAD("Custom", "Obj", "Method", "Value");
    ZelkADManager::ShowVideoAD("Obj", "Method", "Value");
    const auto calls = host_call_events();
    ASSERT_EQ(calls.size(), 5u);
    // The first string picks the host method and is not passed on, so a lone name gives an empty
    // argument list rather than one empty string.
    EXPECT_EQ(calls[0].args, Strings{});
    EXPECT_EQ(calls[1].args, (Strings{"Obj"}));
    EXPECT_EQ(calls[2].args, (Strings{"Obj", "Method"}));
    EXPECT_EQ(calls[3].args, (Strings{"Obj", "Method", "Value"}));
    EXPECT_EQ(calls[4].name, "ShowVideo");
    EXPECT_EQ(calls[4].args, (Strings{"Obj", "Method", "Value"}));
}

TEST_F(ZelkADManagerTest, AMissingHostMethodLogsItsParameterList) {
    struct Case {
        std::function<void()> call;
        const char* text;
    };
    const std::vector<Case> cases = {
        {[] { ZelkADManager::ShowAD("Missing"); }, "接口：Missing()没有实现"},
        {[] { ZelkADManager::ShowAD("Missing", "o"); }, "接口：Missing(string objName)没有实现"},
        {[] { ZelkADManager::ShowAD("Missing", "o", "m"); }, "接口：Missing(string objName,string methodName)没有实现"},
        {[] { ZelkADManager::ShowAD("Missing", "o", "m", "v"); },
         "接口：Missing(string objName,string methodName,string value)没有实现"},
        {[] { ZelkRewardManager::ShowAD("Missing", "o", "m", "v"); },
         "接口：Missing(string objName,string methodName,string value)没有实现"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        tw.clear_trace();
        c.call();
        // The logged signature follows from how many strings were passed, not from their values:
        // "o" and "m" appear as objName and methodName. The reward manager's own ShowAD must word
        // it the same way.
        EXPECT_EQ(log_lines(), Strings{c.text});
        const auto calls = host_call_events();
        // A failed call is still traced, once and with ok false, which also shows that it is not
        // retried.
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_FALSE(calls[0].ok);
    }
}

TEST_F(ZelkADManagerTest, AFailedPlacementLogsAndTheNextCallStillGoes) {
    // Only the first half of the pair fails. ShowVIVO must still be requested, so the failure may
    // not leave ShowOV early; both names show up below because the trace records attempts, not
    // successes.
    host.remove_method("ShowOPPO");
    ZelkADManager::ShowOV();
    EXPECT_EQ(host_calls(), (Strings{"ShowOPPO", "ShowVIVO"}));
    EXPECT_EQ(log_lines(), Strings{"接口：ShowOPPO()没有实现"});

    tw.clear_trace();
    host.remove_method("ShowTestChaPing");
    ZelkADManager::ShowTestTable();
    EXPECT_EQ(log_lines(), Strings{"接口：ShowTestChaPing()没有实现"});
}

// The values written under the key, in order.
Strings counter_writes(const wf_test::TestWorld& tw, const std::string& key) {
    Strings out;
    // A settings write carries its key as the event name and the stored value, as text, in the
    // second argument. Reading the writes shows values that are overwritten within a single call,
    // which get_int afterwards cannot.
    for (const auto& e : tw.events(engine::TraceKind::SettingsWrite))
        if (e.name == key) out.push_back(e.args.at(1));
    return out;
}

TEST_F(ZelkADManagerTest, CountingShowOVRequestsThePairEveryThirdCallWithThreshold2) {
    engine::SettingsStore& prefs = shared::prefs();
    std::vector<int> counts;
    std::vector<std::size_t> calls_after;
    // With threshold 2 the counts 1 and 2 do not exceed it; the third call reaches 3, requests the
    // pair and resets to 0. The trace is not cleared in between, so calls_after is a running
    // total: 2 after the third call, 4 after the sixth.
    for (int i = 0; i < 6; ++i) {
        ZelkADManager::ShowOV("OVCounter", 2);
        // The default of -1 tells a key that was never written from a stored 0.
        counts.push_back(prefs.get_int("OVCounter", -1));
        calls_after.push_back(host_calls().size());
    }
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 0, 1, 2, 0}));
    EXPECT_EQ(calls_after, (std::vector<std::size_t>{0, 0, 2, 2, 2, 4}));
    EXPECT_EQ(host_calls(), (Strings{"ShowOPPO", "ShowVIVO", "ShowOPPO", "ShowVIVO"}));
    // Every call stores its count; the call that passes the threshold then puts it back to 0.
    EXPECT_EQ(counter_writes(tw, "OVCounter"), (Strings{"1", "2", "3", "0", "1", "2", "3", "0"}));
}

TEST_F(ZelkADManagerTest, CountingShowOVWithThreshold0FiresEveryCallAndKeepsTheKeyAtZero) {
    // The count goes up before it is compared, so the very first call already has 1 > 0 and fires.
    // Both writes, 1 and then 0, happen within each call.
    ZelkADManager::ShowOV("OVCounter", 0);
    ZelkADManager::ShowOV("OVCounter", 0);
    EXPECT_EQ(host_calls(), (Strings{"ShowOPPO", "ShowVIVO", "ShowOPPO", "ShowVIVO"}));
    EXPECT_EQ(shared::prefs().get_int("OVCounter", -1), 0);
    EXPECT_EQ(counter_writes(tw, "OVCounter"), (Strings{"1", "0", "1", "0"}));
}

// A host method that fails with something other than the bridge's own error.
class ForeignFailureHost final : public engine::HostActivity {
public:
    // Deliberately not derived from std::exception, so a handler that catches only that type would
    // let it escape; the manager has to catch everything.
    struct JavaException {};
    void call(const std::string&, const std::vector<std::string>&) override { throw JavaException{}; }
};

TEST_F(ZelkADManagerTest, AnyFailureOfTheHostIsCaughtAndLogged) {
    // Takes the place of the fixture's host, so from here on every host call throws.
    world().android().set_host(std::make_shared<ForeignFailureHost>());
    ZelkADManager::ShowADOnStart();
    ZelkADManager::ShowVideoAD("Obj", "Method", "Value");
    EXPECT_EQ(log_lines(), (Strings{"接口：ShowADOnStart()没有实现",
                                    "接口：ShowVideo(string objName,string methodName,string value)没有实现"}));
}

// ---- rewarded videos --------------------------------------------------------------------------

class RewardTest : public channel_test::ChannelFixture {
protected:
    // A scene to request videos from, as a game screen would.
    void SetUp() override {
        tw.launch({{"Game", [](engine::World& w, engine::Scene&) { w.create_object("Screen"); }}});
        tw.frames(1);
        tw.clear_trace();
    }
    // The reward of the overview: unlocks a vehicle.
    static std::function<void()> unlock(int vehicle_index) {
        // The index is captured by value because the reward runs long after unlock() has returned.
        return [vehicle_index] { shared::prefs().set_int(shared::keys::vehicle_key(vehicle_index), 1); };
    }
    int vehicle(int index) { return shared::prefs().get_int(shared::keys::vehicle_key(index), 0); }
    // Counts delivered answers whether or not they paid anything, so a test can tell an answer
    // that was ignored from one that never came.
    int reward_messages() const {
        int n = 0;
        for (const auto& e : tw.events(engine::TraceKind::ObjectMessage))
            if (e.name == "RewardCallBack") ++n;
        return n;
    }
};

TEST_F(RewardTest, FirstRequestCreatesTheRewardManagerAndSendsItsName) {
    // The manager must not exist yet, otherwise the test would not show that the request creates
    // it.
    ASSERT_EQ(world().find("Zelk_RewardManager"), nullptr);
    ZelkADManager::ShowVideo(unlock(1));

    engine::GameObject* manager = world().find("Zelk_RewardManager");
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->scene()->is_persistent());
    EXPECT_TRUE(ZelkRewardManager::instance);
    EXPECT_EQ(log_lines(), Strings{"激励管理器已就绪"});
    const auto calls = host_call_events();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, "ShowVideo");
    // The host answers by object name and method name, so these strings must match the manager
    // object's name and its callback exactly; a mismatch would lose the reward.
    EXPECT_EQ(calls[0].args, (Strings{"Zelk_RewardManager", "RewardCallBack", ""}));

    tw.seconds(1.5);
    EXPECT_EQ(vehicle(1), 1);

    // A second request reuses the manager.
    ZelkADManager::ShowVideo(unlock(2));
    // Inactive objects are included so that a duplicate manager could not hide by being switched
    // off.
    EXPECT_EQ(world().find_objects_of_type<ZelkRewardManager>(engine::IncludeInactive::Yes).size(), 1u);
    EXPECT_EQ(count_log("激励管理器已就绪"), 1);
}

TEST_F(RewardTest, TwoRequestsBeforeTheAnswerPayOnlyTheNewestOnce) {
    ZelkADManager::ShowVideo(unlock(1));
    // There is one slot for the pending reward, not a queue: this request replaces the unlock of
    // vehicle 1, which is then never paid.
    ZelkADManager::ShowVideo(unlock(2));
    tw.seconds(2);
    // The host answered both requests; the first answer paid the newer reward, the second nothing.
    EXPECT_EQ(reward_messages(), 2);
    EXPECT_EQ(vehicle(1), 0);
    EXPECT_EQ(vehicle(2), 1);
    // The dereferenced value tests false when no reward is pending, so paying has emptied the
    // slot.
    EXPECT_FALSE(*ZelkRewardManager::rewardAction);
}

TEST_F(RewardTest, ASecondAnswerPaysNothing) {
    // A counter rather than a flag, so that a double payment would show as 2.
    int paid = 0;
    ZelkADManager::ShowVideo([&paid] { ++paid; });
    tw.seconds(1.5);
    ASSERT_EQ(paid, 1);
    // An extra answer that no request asked for. It does reach the manager, as the message count
    // of 2 shows, but finds the slot already emptied by the first.
    host.schedule_answer("Zelk_RewardManager", "RewardCallBack", "");
    tw.frames(3);
    EXPECT_EQ(reward_messages(), 2);
    EXPECT_EQ(paid, 1);
}

TEST_F(RewardTest, ARewardMessageWithNothingPendingDoesNothing) {
    tw.launch({{"Game", [](engine::World& w, engine::Scene&) {
                    // The manager comes with the scene here instead of from a request, so it can
                    // receive an answer while nothing has ever been asked for.
                    w.create_object("Zelk_RewardManager").add_component<ZelkRewardManager>();
                }}});
    // Drops what the launch itself logged, so the empty log below speaks only for the answer.
    tw.clear_trace();
    host.schedule_answer("Zelk_RewardManager", "RewardCallBack", "");
    tw.frames(3);
    EXPECT_EQ(reward_messages(), 1);
    EXPECT_TRUE(tw.events(engine::TraceKind::SettingsWrite).empty());
    EXPECT_TRUE(log_lines().empty());
    EXPECT_FALSE(*ZelkRewardManager::rewardAction);
}

TEST_F(RewardTest, ARewardWhoseRequestFailedStaysPending) {
    host.remove_method("ShowVideo");
    ZelkADManager::ShowVideo(unlock(3));
    EXPECT_EQ(log_lines(),
              (Strings{"激励管理器已就绪", "接口：ShowVideo(string objName,string methodName,string value)没有实现"}));
    // More time than an answer needs, yet nothing is paid: the request never reached the host, and
    // the failure does not clear the slot.
    tw.seconds(2);
    EXPECT_EQ(vehicle(3), 0);
    EXPECT_TRUE(*ZelkRewardManager::rewardAction);

    // Whatever answer comes later still pays it.
    host.schedule_answer("Zelk_RewardManager", "RewardCallBack", "");
    tw.frames(3);
    EXPECT_EQ(vehicle(3), 1);
}

TEST_F(RewardTest, TheRewardManagerSurvivesASceneLoad) {
    ZelkADManager::ShowVideo(unlock(4));
    // The scene changes while the answer is still outstanding. The manager sits in the persistent
    // scene, so the host's message still finds it by name; in the "Game" scene it would be gone
    // and the reward lost.
    world().load_scene("Game");
    tw.frames(1);
    tw.seconds(1.5);
    EXPECT_EQ(vehicle(4), 1);
}

// Tests may run several launches in one process; a reward left pending by one is not the next
// one's to pay, although the pending reward is process-wide.
TEST(RewardAcrossLaunchesTest, ARewardLeftPendingByAnEarlierLaunchIsNeverPaid) {
    // Declared outside both launches because the pending reward refers to it and may outlive the
    // first world.
    int paid = 0;
    {
        // The block ends this world before the second one is made, as two launches in one process
        // would follow each other.
        wf_test::TestWorld first;
        standins::host::HostStandIn& host = standins::host::install_host(first.world());
        // With a skipped video no reward is paid, which leaves the slot filled when this launch
        // ends.
        host.set_video_outcome(standins::host::VideoOutcome::Skip);
        first.launch({{"Game", [](engine::World& w, engine::Scene&) { w.create_object("Screen"); }}});
        first.frames(1);
        ZelkADManager::ShowVideo([&paid] { ++paid; });
        first.seconds(2);
        ASSERT_TRUE(*ZelkRewardManager::rewardAction);
    }

    wf_test::TestWorld second;
    standins::host::HostStandIn& host = standins::host::install_host(second.world());
    second.launch({{"Game", [](engine::World& w, engine::Scene&) {
                        w.create_object("Zelk_RewardManager").add_component<ZelkRewardManager>();
                    }}});
    // Without a fresh start this answer would run the earlier launch's reward and raise paid to 1.
    host.schedule_answer("Zelk_RewardManager", "RewardCallBack", "");
    second.frames(3);
    EXPECT_EQ(paid, 0);
    EXPECT_FALSE(*ZelkRewardManager::rewardAction);

    // This launch's own request is paid as usual.
    ZelkADManager::ShowVideo([&paid] { paid += 10; });
    second.seconds(1.5);
    EXPECT_EQ(paid, 10);
}

}  // namespace
