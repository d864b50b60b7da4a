// Event<Args...>: subscription by handler identity, raise order and its snapshot of the handler
// list, raising with no subscriber, and handlers of destroyed objects skipped.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "test_world.h"

namespace {

using engine::Event;
using testing::ElementsAre;
using wf_test::CallLog;
using wf_test::TestWorld;

struct Listener {
    CallLog* log;
    std::string name;
    void on_a(int v) { log->push_back(name + ".a" + std::to_string(v)); }
    void on_b(int v) { log->push_back(name + ".b" + std::to_string(v)); }
};

TEST(Event, RaiseCallsInSubscriptionOrderAndUnsubscribeRemovesOneCopyByIdentity) {
    CallLog log;
    Listener x{&log, "x"}, y{&log, "y"};
    Event<int> event;
    event.subscribe(&x, &Listener::on_a);
    event.subscribe(&y, &Listener::on_a);
    event.subscribe(&x, &Listener::on_b);
    event.subscribe(&x, &Listener::on_a);  // the same handler twice is called twice
    event.raise(1);
    EXPECT_THAT(log, ElementsAre("x.a1", "y.a1", "x.b1", "x.a1"));

    log.clear();
    event.unsubscribe(&x, &Listener::on_a);  // one copy, the first
    event.unsubscribe(&y, &Listener::on_b);  // never subscribed: nothing happens
    event.raise(2);
    EXPECT_THAT(log, ElementsAre("y.a2", "x.b2", "x.a2"));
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
    int token_a = 0, token_b = 0;
    event.subscribe(&token_a, [&](int) {
        log.push_back("a");
        event.unsubscribe(&token_b);
        event.subscribe(&late, &Listener::on_a);
    });
    event.subscribe(&token_b, [&](int) { log.push_back("b"); });
    event.raise(1);
    EXPECT_THAT(log, ElementsAre("a", "b")) << "the list was read once, before a changed it";
    log.clear();
    event.unsubscribe(&token_a);
    event.raise(2);
    EXPECT_THAT(log, ElementsAre("late.a2"));
}

TEST(Event, FreeHandlersAreKeyedByTheirToken) {
    CallLog log;
    Event<int> event;
    Listener owner{&log, "owner"};
    // A typed pointer with a callable is a free handler keyed by that pointer.
    event.subscribe(&owner, [&log](int v) { log.push_back("free" + std::to_string(v)); });
    event.subscribe(&owner, &Listener::on_a);
    event.unsubscribe(&owner);  // the free handler only
    event.raise(3);
    EXPECT_THAT(log, ElementsAre("owner.a3"));
}

class Subscriber : public engine::Behaviour {
public:
    explicit Subscriber(int* hits) : m_hits(hits) {}
    void on_raise(int) { ++*m_hits; }

private:
    int* m_hits;
};

TEST(Event, HandlerOfADestroyedObjectIsSkippedWithALogLine) {
    TestWorld world({}, wf_test::DataFolder::None);
    Event<int> event("test_event");
    int hits = 0;
    engine::GameObject& go = world->create_object("Listener");
    event.subscribe(&go.add_component<Subscriber>(&hits), &Subscriber::on_raise);
    event.raise(1);
    EXPECT_EQ(hits, 1);
    world->destroy(go);
    world.frames(1);
    event.raise(2);  // the behaviour's memory is gone: calling it would be a use after free
    EXPECT_EQ(hits, 1);
    EXPECT_TRUE(world.logged("a handler of test_event belongs to a destroyed object and was skipped"));
}

}  // namespace
