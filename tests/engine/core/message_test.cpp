// Object messages (the host's answers): queued, delivered in the message step of the next frame to
// the first active object of that name, to the methods its behaviours list by name; anything else
// is logged and traced as undelivered.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "test_world.h"

namespace {

using engine::Behaviour;
using engine::GameObject;
using engine::MethodTable;
using engine::Routine;
using engine::TraceKind;
using testing::ElementsAre;
using testing::IsEmpty;
using wf_test::CallLog;
using wf_test::calls_of;
using wf_test::TestWorld;

// Writes each call into a log owned by the test, as label, method and frame number, such as
// "R.Open@2". Tests compare that log as a list, so one check covers who was called, in which frame
// and in what order.
class Receiver : public Behaviour {
public:
    Receiver(CallLog& log, std::string label) : m_log(&log), m_label(std::move(label)) {}
    void RewardCallBack(const std::string& value) { note("RewardCallBack(" + value + ")"); }
    void Open() { note("Open"); }
    // Takes the text by value, so the coroutine frame holds its own copy across the wait; a
    // reference parameter would keep only the reference, and the sender's text may be gone by the
    // next frame.
    Routine FadeIn(std::string value) {
        note("FadeIn(" + value + ")");
        co_await engine::next_frame();
        note("FadeIn done");
    }
    void update() override { note("update"); }
    void note(const std::string& what) {
        m_log->push_back(m_label + "." + what + "@" + std::to_string(world().time().frame_count()));
    }

    // A message finds a method only through this table, so note and update, which are not in it,
    // cannot be called by name. The table is static: built on the first call and shared by all
    // Receiver objects.
    const MethodTable& methods() const override {
        static const auto table = MethodTable::of<Receiver>(
            {{"RewardCallBack", &Receiver::RewardCallBack}, {"Open", &Receiver::Open}, {"FadeIn", &Receiver::FadeIn}});
        return table;
    }

private:
    CallLog* m_log;
    std::string m_label;
};

// A second behaviour class that lists only "Open".
class Other : public Behaviour {
public:
    explicit Other(CallLog& log) : m_log(&log) {}
    void Open() { m_log->push_back("Other.Open"); }
    const MethodTable& methods() const override {
        static const auto table = MethodTable::of<Other>({{"Open", &Other::Open}});
        return table;
    }

private:
    CallLog* m_log;
};

class MessageTest : public testing::Test {
protected:
    // Runs one frame with the receiver in place and then empties the log, so each test starts at
    // frame 1 with nothing noted, and the next frame it runs is number 2.
    void SetUp() override {
        manager = &world->create_object("Zelk_RewardManager");
        manager->add_component<Receiver>(log, "R");
        world.frames(1);
        log.clear();
    }
    std::vector<engine::TraceEvent> messages() { return world.events(TraceKind::ObjectMessage); }

    // Declared before the world, since members are destroyed in reverse order and the receivers in
    // the world point to this log.
    CallLog log;
    TestWorld world{{}, wf_test::DataFolder::None};
    GameObject* manager = nullptr;
};

TEST_F(MessageTest, DeliveredInTheMessageStepOfTheNextFrameWithItsValue) {
    world->send_message("Zelk_RewardManager", "RewardCallBack", "ok");
    EXPECT_THAT(log, IsEmpty()) << "queued, not called at once";
    world.frames(1);
    // Both entries carry frame 2, so only their order shows that the message step comes before
    // update.
    EXPECT_THAT(log, ElementsAre("R.RewardCallBack(ok)@2", "R.update@2")) << "before the per-frame calls";
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].name, "RewardCallBack");
    EXPECT_THAT(messages()[0].args, ElementsAre("Zelk_RewardManager", "ok"));
    EXPECT_TRUE(messages()[0].ok);
}

TEST_F(MessageTest, ReachesEveryBehaviourOfTheObjectThatListsTheMethod) {
    manager->add_component<Other>(log);
    world->send_message("Zelk_RewardManager", "Open");
    world.frames(1);
    EXPECT_THAT(log, ElementsAre("R.Open@2", "Other.Open", "R.update@2"));
}

// In frame 2 the message starts the routine, which runs up to its wait before update is called. In
// frame 3 update comes first and the routine resumes after it, hence "R.update@3" ahead of
// "R.FadeIn done@3".
TEST_F(MessageTest, RoutineMethodIsStartedWithTheValue) {
    world->send_message("Zelk_RewardManager", "FadeIn", "0.5");
    world.frames(2);
    EXPECT_THAT(log, ElementsAre("R.FadeIn(0.5)@2", "R.update@2", "R.update@3", "R.FadeIn done@3"));
}

// The object is found but its table has no such name, so the outcome is an event whose `ok` is
// false and a log line naming both. The frame goes on as usual, as the update entry shows.
TEST_F(MessageTest, UnknownMethodIsLoggedAndTracedAsUndelivered) {
    world->send_message("Zelk_RewardManager", "NoSuchMethod", "x");
    world.frames(1);
    EXPECT_THAT(log, ElementsAre("R.update@2"));
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_FALSE(messages()[0].ok);
    EXPECT_TRUE(world.logged("SendMessage NoSuchMethod has no receiver on 'Zelk_RewardManager'"));
}

// An inactive object and a name no object has are treated alike: same log text, same undelivered
// event. The call log stays empty because an inactive object gets no update either.
TEST_F(MessageTest, OnlyActiveObjectsAreFound) {
    manager->set_active(false);
    world->send_message("Zelk_RewardManager", "Open");
    world->send_message("Nobody", "Open");
    world.frames(1);
    EXPECT_THAT(log, IsEmpty());
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_FALSE(messages()[0].ok);
    EXPECT_FALSE(messages()[1].ok);
    EXPECT_TRUE(world.logged("SendMessage: object Zelk_RewardManager not found!"));
    EXPECT_TRUE(world.logged("SendMessage: object Nobody not found!"));
}

// Both objects are active and share a name, and the message goes to the one created first. Once
// that one is inactive, the same name leads to the twin, in frame 3.
TEST_F(MessageTest, TheFirstActiveObjectOfTheNameGetsIt) {
    GameObject& twin = world->create_object("Zelk_RewardManager");
    twin.add_component<Receiver>(log, "Twin");
    world->send_message("Zelk_RewardManager", "Open");
    world.frames(1);
    EXPECT_THAT(calls_of(log, "R.Open"), ElementsAre("R.Open@2"));
    EXPECT_THAT(calls_of(log, "Twin.Open"), IsEmpty());

    manager->set_active(false);
    world->send_message("Zelk_RewardManager", "Open");
    world.frames(1);
    EXPECT_THAT(calls_of(log, "Twin.Open"), ElementsAre("Twin.Open@3"));
}

TEST_F(MessageTest, MessageSentWhileMessagesAreDeliveredWaitsForTheNextFrame) {
    struct Relay : Behaviour {
        void Ping() { world().send_message("Zelk_RewardManager", "Open"); }
        const MethodTable& methods() const override {
            static const auto table = MethodTable::of<Relay>({{"Ping", &Relay::Ping}});
            return table;
        }
    };
    world->create_object("Relay").add_component<Relay>();
    world->send_message("Relay", "Ping");
    world.frames(1);
    // Frame 2 delivered Ping, yet Open is still queued. As a message sent by a handler waits,
    // handlers that answer each other take a frame per answer and cannot hold up one frame
    // endlessly.
    EXPECT_THAT(calls_of(log, "R.Open"), IsEmpty());
    world.frames(1);
    EXPECT_THAT(calls_of(log, "R.Open"), ElementsAre("R.Open@3"));
}

// Object messages reach active objects only, whether queued or sent to the object directly.
TEST_F(MessageTest, AnInactiveObjectGetsNoMessage) {
    manager->set_active(false);
    EXPECT_FALSE(manager->send_message("Open"));
    world->send_message("Zelk_RewardManager", "Open");
    world.frames(1);
    EXPECT_THAT(log, IsEmpty());
}

// Methods by name take one int, float, bool or string; an argument reaches a parameter that can
// take it, text included (the host's messages are text), and anything else is logged, uncalled.
class Typed : public Behaviour {
public:
    std::vector<std::string> calls;
    void LoadLevel(int level) { calls.push_back("LoadLevel(" + std::to_string(level) + ")"); }
    // std::to_string prints a float with six decimals, so the first four characters of "0.500000"
    // give "0.50".
    void SetVolume(float volume) { calls.push_back("SetVolume(" + std::to_string(volume).substr(0, 4) + ")"); }
    void SetMusic(bool on) { calls.push_back(std::string("SetMusic(") + (on ? "true" : "false") + ")"); }
    void SetName(const std::string& name) { calls.push_back("SetName(" + name + ")"); }
    // The call is noted before the first wait, so it is in the list as soon as the routine is
    // started, with no frame run.
    Routine CountDown(int from) {
        calls.push_back("CountDown(" + std::to_string(from) + ")");
        co_await engine::next_frame();
    }
    const MethodTable& methods() const override {
        static const auto table = MethodTable::of<Typed>({{"LoadLevel", &Typed::LoadLevel},
                                                          {"SetVolume", &Typed::SetVolume},
                                                          {"SetMusic", &Typed::SetMusic},
                                                          {"SetName", &Typed::SetName},
                                                          {"CountDown", &Typed::CountDown}});
        return table;
    }
};

struct TypedCase {
    const char* method;
    engine::MethodArgument argument;
    const char* call;  // what the method recorded, or "" when it was not called
};

// GoogleTest finds this through the type's namespace and uses it to print the case when a check
// fails.
void PrintTo(const TypedCase& c, std::ostream* out) {
    *out << c.method << " with " << engine::describe_method_argument(c.argument);
}

class TypedArgument : public testing::TestWithParam<TypedCase> {};

TEST_P(TypedArgument, ReachesAParameterThatTakesIt) {
    const TypedCase& c = GetParam();
    TestWorld world{{}, wf_test::DataFolder::None};
    GameObject& go = world->create_object("Settings");
    Typed& typed = go.add_component<Typed>();
    go.send_message(c.method, c.argument);
    // An empty `call` marks a refusal, which must record nothing and log exactly one error; an
    // accepted value must log none. The message goes straight to the object, so no frame has to
    // run first.
    if (*c.call) {
        EXPECT_THAT(typed.calls, ElementsAre(c.call));
        EXPECT_THAT(world.log_lines("error"), IsEmpty());
    } else {
        EXPECT_THAT(typed.calls, IsEmpty());
        ASSERT_EQ(world.log_lines("error").size(), 1u);
        EXPECT_THAT(world.log_lines("error")[0],
                    testing::StartsWith(std::string("Typed.") + c.method + " on 'Settings' takes a"));
    }
}

// Text must be a number as a whole ("7" is taken, "7x" is not), and 2.5 is refused for an int, not
// cut to 2. An int is taken for a float, but 3 does not become text. An empty argument gives a
// string parameter empty text, while an int parameter refuses it.
INSTANTIATE_TEST_SUITE_P(
    Table, TypedArgument,
    testing::Values(
        TypedCase{"LoadLevel", 3, "LoadLevel(3)"}, TypedCase{"LoadLevel", std::string("7"), "LoadLevel(7)"},
        TypedCase{"LoadLevel", std::string("7x"), ""}, TypedCase{"LoadLevel", 2.5f, ""}, TypedCase{"LoadLevel", {}, ""},
        TypedCase{"SetVolume", 0.5f, "SetVolume(0.50)"}, TypedCase{"SetVolume", 2, "SetVolume(2.00)"},
        TypedCase{"SetVolume", std::string("0.25"), "SetVolume(0.25)"}, TypedCase{"SetVolume", std::string(""), ""},
        TypedCase{"SetMusic", true, "SetMusic(true)"}, TypedCase{"SetMusic", std::string("false"), "SetMusic(false)"},
        TypedCase{"SetMusic", std::string("1"), "SetMusic(true)"}, TypedCase{"SetMusic", std::string("maybe"), ""},
        TypedCase{"SetName", std::string("Zelk"), "SetName(Zelk)"}, TypedCase{"SetName", {}, "SetName()"},
        TypedCase{"SetName", 3, ""}, TypedCase{"CountDown", 3, "CountDown(3)"},
        TypedCase{"CountDown", std::string("three"), ""}));

// With no value to pass, the string method gets empty text and the int method is refused with an
// error, just as for an empty argument in a message.
TEST(TypedArgumentInvoke, AnInvocationPassesNoArgument) {
    TestWorld world{{}, wf_test::DataFolder::None};
    Typed& typed = world->create_object("Settings").add_component<Typed>();
    typed.invoke("SetName", 0);
    typed.invoke("LoadLevel", 0);
    world.frames(1);
    EXPECT_THAT(typed.calls, ElementsAre("SetName()"));
    EXPECT_THAT(
        world.log_lines("error"),
        ElementsAre("Typed.LoadLevel on 'Settings' takes an int; it was called with nothing, so it was not called"));
}

}  // namespace
