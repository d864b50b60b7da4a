// The native dialog stand-in: an answer arrives like a press, in the input step of the next frame,
// closes the dialog on show and raises the completion event once with its message state.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "standins/native_dialog/native_dialog.h"
#include "test_world.h"

namespace {

using standins::native_dialog::MessageState;
using standins::native_dialog::NativeDialog;

// Notes every answer it hears, with the engine frame it came in.
class Listener final : public engine::Behaviour {
public:
    struct Heard {
        MessageState state;
        std::uint64_t frame;
    };
    std::vector<Heard> heard;

    // The event belongs to NativeDialog and not to a world, so the connection follows the enabled
    // state of the listener. Deactivating the object is enough to stop it hearing answers.
    void on_enable() override { m_connection = NativeDialog::completed.sink().connect(this, &Listener::on_complete); }
    void on_disable() override { m_connection.disconnect(); }
    void on_complete(MessageState state) { heard.push_back({state, world().time().frame_count()}); }

private:
    // Kept from on_enable so that on_disable can undo exactly this subscription.
    engine::Connection m_connection;
};

TEST(NativeDialogTest, AnAnswerClosesTheDialogAndIsHeardOnceInTheNextFrame) {
    wf_test::TestWorld world;
    auto& listener = world->create_object("PopupView").add_component<Listener>();
    // The four texts are the title, the message and the two button labels, in the order the log
    // line below prints them.
    NativeDialog::show({"Rate us", "Do you like the game?", "Sure", "Later"});
    ASSERT_TRUE(NativeDialog::is_showing());
    EXPECT_EQ(NativeDialog::showing()->message, "Do you like the game?");

    const std::uint64_t answered_in = world->time().frame_count();
    // This only queues the answer. Until the next frame the listener has heard nothing and the
    // dialog still counts as showing.
    NativeDialog::answer(world.world(), MessageState::Cancel);
    EXPECT_TRUE(listener.heard.empty());
    EXPECT_TRUE(NativeDialog::is_showing());

    // One frame is enough for the answer. The other two would reveal an event raised again.
    world.frames(3);
    ASSERT_EQ(listener.heard.size(), 1u);
    EXPECT_EQ(listener.heard[0].state, MessageState::Cancel);
    EXPECT_EQ(listener.heard[0].frame, answered_in + 1);
    EXPECT_FALSE(NativeDialog::is_showing());
    // The whole log is compared, so an extra line fails as well. The 2 in brackets is the numeric
    // value of Cancel.
    EXPECT_EQ(world.log_lines(), (std::vector<std::string>{
                                     "NativeDialog: show \"Rate us\" \"Do you like the game?\" [Sure] [Later]",
                                     "NativeDialog: answered Cancel (2)",
                                 }));
}

// The Android side may show a dialog of its own; its answer reaches the game just the same.
TEST(NativeDialogTest, AnswersArriveWithoutADialogOfTheGameAndInOrder) {
    wf_test::TestWorld world;
    auto& listener = world->create_object("PopupView").add_component<Listener>();
    NativeDialog::answer(world.world(), MessageState::Ok);
    // Queued behind the first answer before any frame has run. The single frame below has to
    // deliver both, first in first out, so a later answer must not replace an earlier one.
    NativeDialog::answer(world.world(), MessageState::Closed);
    world.frames(1);
    ASSERT_EQ(listener.heard.size(), 2u);
    EXPECT_EQ(listener.heard[0].state, MessageState::Ok);
    EXPECT_EQ(listener.heard[1].state, MessageState::Closed);

    // Unsubscribed listeners hear nothing more.
    listener.game_object().set_active(false);
    // The listener disconnected when its object was deactivated, so the count must stay at the two
    // answers heard before.
    NativeDialog::answer(world.world(), MessageState::Ok);
    world.frames(1);
    EXPECT_EQ(listener.heard.size(), 2u);
}

TEST(NativeDialogTest, MessageStatesHaveTheValuesZeroToSix) {
    struct Case {
        MessageState state;
        int value;
        const char* name;
    };
    // The numbers are written out rather than taken from the enum, so reordering or inserting a
    // state makes the test fail.
    const std::vector<Case> cases{{MessageState::Ok, 0, "OK"},         {MessageState::Yes, 1, "Yes"},
                                  {MessageState::Cancel, 2, "Cancel"}, {MessageState::Rated, 3, "Rated"},
                                  {MessageState::Remind, 4, "Remind"}, {MessageState::Declined, 5, "Declined"},
                                  {MessageState::Closed, 6, "Closed"}};
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<int>(c.state), c.value);
        EXPECT_STREQ(standins::native_dialog::message_state_name(c.state), c.name);
        EXPECT_EQ(standins::native_dialog::message_state_from_value(c.value), c.state);
        // Text may be the number or the name: "2" and "Cancel" both give Cancel.
        EXPECT_EQ(standins::native_dialog::parse_message_state(std::to_string(c.value)), c.state);
        EXPECT_EQ(standins::native_dialog::parse_message_state(c.name), c.state);
    }
    // Names are matched without regard to case.
    EXPECT_EQ(standins::native_dialog::parse_message_state("ok"), MessageState::Ok);
    EXPECT_EQ(standins::native_dialog::parse_message_state("CANCEL"), MessageState::Cancel);
    // Besides numbers out of range, these are near misses. "10" and "okay" begin with a valid
    // answer and " 0" ends with one, so the whole text has to match and spaces are not trimmed.
    for (const char* bad : {"7", "-1", "10", "", "okay", " 0"})
        EXPECT_EQ(standins::native_dialog::parse_message_state(bad), std::nullopt) << '"' << bad << '"';
    // Values just outside either end of the range give an empty optional instead of being cast to
    // a state that does not exist.
    EXPECT_EQ(standins::native_dialog::message_state_from_value(7), std::nullopt);
    EXPECT_EQ(standins::native_dialog::message_state_from_value(-1), std::nullopt);
}

}  // namespace
