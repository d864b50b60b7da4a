// Events: the raising side and the subscription side, connections that end their subscription
// when dropped, subscription by handler identity, raise order and its snapshot of the handler
// list, raising with no subscriber, and no handler of a destroyed behaviour ever called.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "test_world.h"

namespace {

using engine::Connection;
using engine::Event;
using testing::ElementsAre;
using testing::IsEmpty;
using wf_test::CallLog;
using wf_test::TestWorld;

struct Listener {
    CallLog* log;
    std::string name;
    void on_a(int v) { log->push_back(name + ".a" + std::to_string(v)); }
    void on_b(int v) { log->push_back(name + ".b" + std::to_string(v)); }
};

TEST(Event, ConnectionsCallInSubscriptionOrderAndEndWhenDropped) {
    CallLog log;
    Listener x{&log, "x"}, y{&log, "y"};
    Event<int> event;
    Connection first = event.sink().connect(&x, &Listener::on_a);
    {
        Connection second = event.sink().connect(&y, &Listener::on_b);
        event.raise(1);
        EXPECT_THAT(log, ElementsAre("x.a1", "y.b1"));
        EXPECT_TRUE(second.connected());
    }
    log.clear();
    event.raise(2);
    EXPECT_THAT(log, ElementsAre("x.a2")) << "the dropped connection ended its subscription";

    Connection moved = std::move(first);
    log.clear();
    event.raise(3);
    EXPECT_THAT(log, ElementsAre("x.a3")) << "a moved connection keeps the subscription";
    moved.disconnect();
    EXPECT_FALSE(moved.connected());
    EXPECT_TRUE(event.empty());
}

TEST(Event, DisconnectByIdentityEndsOneCopyAndIsHarmlessForItsConnection) {
    CallLog log;
    Listener x{&log, "x"}, y{&log, "y"};
    Event<int> event;
    auto sink = event.sink();
    Connection c1 = sink.connect(&x, &Listener::on_a);
    Connection c2 = sink.connect(&y, &Listener::on_a);
    Connection c3 = sink.connect(&x, &Listener::on_b);
    Connection c4 = sink.connect(&x, &Listener::on_a);  // the same handler twice is called twice
    event.raise(1);
    EXPECT_THAT(log, ElementsAre("x.a1", "y.a1", "x.b1", "x.a1"));

    log.clear();
    sink.disconnect(&x, &Listener::on_a);  // one copy, the first
    sink.disconnect(&y, &Listener::on_b);  // never subscribed: nothing happens
    event.raise(2);
    EXPECT_THAT(log, ElementsAre("y.a2", "x.b2", "x.a2"));
    EXPECT_EQ(event.subscriber_count(), 3u);
    EXPECT_FALSE(c1.connected());
    c1.disconnect();  // already over: ends nothing else
    EXPECT_EQ(event.subscriber_count(), 3u);
}

TEST(Event, RaiseWithNoSubscriberDoesNothing) {
    Event<int, const std::string&> event;
    EXPECT_TRUE(event.empty());
    event.raise(1, "nobody");
}

TEST(Event, ChangesDuringARaiseTakeEffectAtTheNextRaise) {
    CallLog log;
    Event<int> event;
    Listener late{&log, "late"};
    int tag_a = 0, tag_b = 0;
    Connection late_connection;
    Connection a = event.sink().connect(
        [&](int) {
            log.push_back("a");
            event.sink().disconnect(&tag_b);
            late_connection = event.sink().connect(&late, &Listener::on_a);
        },
        &tag_a);
    Connection b = event.sink().connect([&](int) { log.push_back("b"); }, &tag_b);
    event.raise(1);
    EXPECT_THAT(log, ElementsAre("a", "b")) << "the list was read once, before a changed it";
    log.clear();
    a.disconnect();
    event.raise(2);
    EXPECT_THAT(log, ElementsAre("late.a2"));
}

TEST(Event, ConnectionsOutliveTheirEventAndClearEndsThemAll) {
    CallLog log;
    Listener x{&log, "x"};
    Connection survivor;
    {
        Event<int> event;
        survivor = event.sink().connect(&x, &Listener::on_a);
        Connection other = event.sink().connect(&x, &Listener::on_b);
        event.clear();
        EXPECT_FALSE(other.connected());
        event.raise(1);
        EXPECT_THAT(log, IsEmpty());
        survivor = event.sink().connect(&x, &Listener::on_a);
    }
    EXPECT_FALSE(survivor.connected());
    survivor.disconnect();  // the event is gone: nothing to reach, nothing touched
}

class Subscriber : public engine::Behaviour {
public:
    Subscriber(Event<int>& event, int* hits) : m_event(&event), m_hits(hits) {}
    void awake() override { connect(m_event->sink(), &Subscriber::on_raise); }
    void on_raise(int) { ++*m_hits; }
    // Raised from the destroy call of another behaviour of the same object, after this one's.
    void on_destroy() override { m_event->raise(0); }

private:
    Event<int>* m_event;
    int* m_hits;
};

// A behaviour's own subscriptions end with it, right before its destroy call: the event is raised
// from the destroy calls of its object and after the frame, and no destroyed subscriber hears it.
TEST(Event, ASubscriptionEndsWithTheBehaviourThatMadeIt) {
    TestWorld world({}, wf_test::DataFolder::None);
    Event<int> event("test_event");
    int hits = 0, other_hits = 0;
    engine::GameObject& go = world->create_object("Listener");
    go.add_component<Subscriber>(event, &hits);
    go.add_component<Subscriber>(event, &other_hits);
    event.raise(1);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(event.subscriber_count(), 2u);
    world->destroy(go);
    world.frames(1);
    EXPECT_EQ(hits, 1) << "the first subscriber heard nothing from its destroy call on";
    EXPECT_EQ(other_hits, 2) << "the second one heard the first one's destroy call, before its own";
    EXPECT_EQ(event.subscriber_count(), 0u);
    event.raise(2);
    EXPECT_EQ(hits, 1);
    EXPECT_FALSE(world.logged("was skipped")) << "nothing was left to skip";
}

class Clicker : public engine::Behaviour {
public:
    explicit Clicker(int* clicks) : m_clicks(clicks) {}
    void clicked() { ++*m_clicks; }

private:
    int* m_clicks;
};

// A handler on a runtime object whose connection is kept elsewhere, past the object's end, is
// skipped rather than called on freed memory.
TEST(Event, AHandlerKeptPastItsObjectsEndIsSkippedWithALogLineAndDropped) {
    TestWorld world({}, wf_test::DataFolder::None);
    Event<> event("test_event");
    int clicks = 0;
    engine::GameObject& go = world->create_object("Listener");
    Connection kept = event.sink().connect(&go.add_component<Clicker>(&clicks), &Clicker::clicked);
    world->destroy(go);
    world.frames(1);
    event.raise();
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(world.logged("a handler of test_event belongs to a destroyed object and was skipped"));
    // Skipped once, then dropped: the list no longer counts it and the next raise logs nothing.
    EXPECT_EQ(event.subscriber_count(), 0u);
    EXPECT_FALSE(kept.connected());
    world.clear_trace();
    event.raise();
    EXPECT_FALSE(world.logged("was skipped"));
}

// A runtime object that is not a behaviour, so its life can be ended and a new one made in the
// very same storage.
struct Bell : engine::Object {
    explicit Bell(int* rings) : rings(rings) {}
    void ring() { ++*rings; }
    int* rings;
};

// A subscriber by identity whose connection was let go dies; a new one at the same address
// subscribes and then unsubscribes by identity. Its own subscription ends, not the dead one's.
TEST(Event, DisconnectByIdentityNeverTakesADeadSubscriberForALiveOneAtItsAddress) {
    TestWorld world({}, wf_test::DataFolder::None);
    Event<> event("test_event");
    alignas(Bell) unsigned char storage[sizeof(Bell)];
    int old_rings = 0, new_rings = 0;
    Bell* old_bell = new (storage) Bell(&old_rings);
    event.sink().connect(old_bell, &Bell::ring).release();
    old_bell->~Bell();
    Bell* new_bell = new (storage) Bell(&new_rings);
    ASSERT_EQ(static_cast<void*>(new_bell), static_cast<void*>(old_bell));
    event.sink().connect(new_bell, &Bell::ring).release();
    event.sink().disconnect(new_bell, &Bell::ring);
    event.raise();
    EXPECT_EQ(new_rings, 0) << "the live subscriber unsubscribed";
    EXPECT_EQ(old_rings, 0);
    EXPECT_TRUE(world.logged("a handler of test_event belongs to a destroyed object and was skipped"));
    EXPECT_EQ(event.subscriber_count(), 0u);
    new_bell->~Bell();
}

}  // namespace
