/*
 * Checks the listener list behind UI events: the order of calls, the ways to remove a listener,
 * and what happens when the list changes while it is being called. Listeners are free functions
 * objects such as lambdas, a method bound to an object, or a callable filed under a token address.
 * Most tests record calls as strings and compare the whole sequence; the last one drives a real
 * button and destroys the listening behaviour.
 */
#include "engine/ui/ui_event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/ui_input.h"
#include "ui_fixture.h"

namespace engine::ui_test {
namespace {

// Writes into a list owned by the test, so that list must outlive any invoke that reaches this
// object. The label tells two instances apart, and the const method shows that const members can
// be bound as well.
struct Listener {
    std::vector<std::string>* calls;
    std::string label;
    void clicked() { calls->push_back(label + ".clicked"); }
    void other() { calls->push_back(label + ".other"); }
    void seen() const { calls->push_back(label + ".seen"); }
};

TEST(UiEvent, ListenersRunInTheOrderTheyWereAdded) {
    std::vector<std::string> calls;
    Listener a{&calls, "a"}, b{&calls, "b"};
    ButtonClickedEvent event;
    event.add_listener(&a, &Listener::clicked);
    event.add_listener([&] { calls.push_back("lambda"); });
    event.add_listener(&b, &Listener::clicked);
    event.add_listener(&b, &Listener::seen);
    event.invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.clicked", "lambda", "b.clicked", "b.seen"}));
    EXPECT_EQ(event.listener_count(), 4u);
    event.remove_listener(&b, &Listener::seen);
    EXPECT_EQ(event.listener_count(), 3u);
}

TEST(UiEvent, RemoveListenerTakesOutOnlyThatObjectAndMethodOnce) {
    std::vector<std::string> calls;
    Listener a{&calls, "a"}, b{&calls, "b"};
    ButtonClickedEvent event;
    event.add_listener(&a, &Listener::clicked);
    event.add_listener(&a, &Listener::other);
    event.add_listener(&b, &Listener::clicked);
    event.add_listener(&a, &Listener::clicked);  // a second copy

    // One matching entry goes per call, and it is the earliest: a.clicked was added first and
    // last, and the copy that survives runs after b.clicked.
    event.remove_listener(&a, &Listener::clicked);
    event.invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.other", "b.clicked", "a.clicked"}));

    calls.clear();
    event.remove_listener(&a, &Listener::clicked);
    event.remove_listener(&a, &Listener::clicked);  // nothing left to remove: no effect
    event.invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.other", "b.clicked"}));
}

TEST(UiEvent, TokenListenerIsRemovedByItsTokenAndRemoveAllClearsEverything) {
    int plain = 0, tokened = 0;
    UiEvent<int> event;
    // The address identifies the listener; the value stored here plays no part.
    const int token = 0;
    event.add_listener([&](int v) { plain += v; });
    event.add_listener(&token, [&](int v) { tokened += v; });
    event.invoke(2);
    event.remove_listener(&token);
    event.invoke(3);
    // plain received 2 and 3, while tokened stopped after the 2 because its entry was removed
    // between the two invokes.
    EXPECT_EQ(plain, 5);
    EXPECT_EQ(tokened, 2);
    event.remove_all_listeners();
    event.invoke(7);
    EXPECT_EQ(plain, 5);
    EXPECT_EQ(event.listener_count(), 0u);
}

TEST(UiEvent, ChangesDuringAnInvokeTakeEffectOnTheNextInvoke) {
    std::vector<std::string> calls;
    ButtonClickedEvent event;
    event.add_listener([&] {
        calls.push_back("first");
        // This appends while the event is still calling its listeners. The new one is not reached
        // in the current round, so "added" is absent below.
        event.add_listener([&] { calls.push_back("added"); });
    });
    event.add_listener([&] { calls.push_back("second"); });
    event.invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    // Also drops the listener that the first round added, so the second half starts from an empty
    // list.
    event.remove_all_listeners();
    event.add_listener([&] {
        calls.push_back("clearing");
        // Empties the list during the round, yet the next listener is still called. The second
        // invoke then finds nobody, which is why each string appears once.
        event.remove_all_listeners();
    });
    event.add_listener([&] { calls.push_back("still called"); });
    event.invoke();
    event.invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"clearing", "still called"}));
}

// A behaviour listening to a button, as game code wires its panels.
class Menu : public Behaviour {
public:
    int opened = 0;
    void open() { ++opened; }
};

class ButtonListenerTest : public UiFixture {};

// A listener that is a member of a behaviour ends with that behaviour; the others stay.
TEST_F(ButtonListenerTest, ListenerOfADestroyedBehaviourEndsWithIt) {
    GameObject& button_object = ui("Button");
    auto& button = button_object.add_component<Button>();
    GameObject& menu_object = ui("Menu");
    auto& menu = menu_object.add_component<Menu>();
    int after = 0;
    button.onClick.add_listener(&menu, &Menu::open);
    button.onClick.add_listener([&] { ++after; });

    EXPECT_TRUE(press(button_object));
    // Read before the menu is destroyed; the reference is not valid after that.
    EXPECT_EQ(menu.opened, 1);

    world.destroy(menu_object);
    world.step_frame();
    // No remove_listener call was made: the entry bound to the menu went with it, and the lambda,
    // tied to no behaviour, remains.
    EXPECT_EQ(button.onClick.listener_count(), 1u);
    EXPECT_TRUE(press(button_object));
    EXPECT_EQ(after, 2);  // the listeners after it still run
    EXPECT_TRUE(log_lines().empty()) << "nothing was left to skip";
}

}  // namespace
}  // namespace engine::ui_test
