#pragma once
// The native dialog is the phone's own alert (a title, a message and two buttons) that the Android
// side shows; the game learns which button was pressed only through the static completion event,
// which delivers one message state per answered dialog. On this machine it is a stand-in: show()
// records the dialog, and the answer comes from outside (a session script, a test) through
// answer(), which the platform side may also give for a dialog it showed by itself, with none
// shown by the game.
//
// An answer is delivered like a press: queued on the world for the input step of its next frame,
// where the shown dialog (if any) closes and `completed` is raised once with the state.
// Limit: one dialog at a time; showing another while one is up replaces it unanswered. The shown
// dialog is process-wide, as the platform's is (a launch is a process).

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/event.h"

namespace engine {
class World;
}

namespace standins::native_dialog {

// The button or outcome a dialog reports. The values are the platform's and are what the game
// compares against.
enum class MessageState {
    Ok = 0,
    Yes = 1,
    Cancel = 2,
    Rated = 3,
    Remind = 4,
    Declined = 5,
    Closed = 6,  // dismissed without a button (back key, outside tap)
};

// "OK", "Yes", "Cancel", "Rated", "Remind", "Declined", "Closed".
const char* message_state_name(MessageState state);
// The state of the value 0 to 6; nothing for any other.
std::optional<MessageState> message_state_from_value(int value);
// "0" to "6" or a state's name in any letter case ("ok", "Cancel"); nothing for anything else.
std::optional<MessageState> parse_message_state(std::string_view text);

struct DialogRequest {
    std::string title;
    std::string message;
    std::string ok_label = "OK";
    std::string cancel_label = "Cancel";
};

class NativeDialog {
public:
    // Raised once per answered dialog, with the state of the answer.
    static engine::Event<MessageState> completed;

    // Shows the alert: it stays up until answered. Logged as "NativeDialog: show" with its texts.
    static void show(DialogRequest request);
    static bool is_showing() { return shown().has_value(); }
    // The dialog on show, if any.
    static const std::optional<DialogRequest>& showing() { return shown(); }

    // The platform's answer (the session runner's command): queued on `world` for the input step
    // of its next frame, where it is logged ("NativeDialog: answered <name> (<value>)"), the
    // dialog on show closes and `completed` is raised with `state`.
    static void answer(engine::World& world, MessageState state);

private:
    static std::optional<DialogRequest>& shown();
};

}  // namespace standins::native_dialog
