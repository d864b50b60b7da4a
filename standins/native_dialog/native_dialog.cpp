/*
 * Keeps the one dialog on show in a process-wide slot that show() fills and a queued answer
 * empties. answer() itself changes nothing at once: the closing and the completion event both
 * happen when the world runs the queued input. The name and value helpers share one table indexed
 * by the state's number.
 */
#include "standins/native_dialog/native_dialog.h"

#include <array>
#include <cctype>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace standins::native_dialog {

namespace {

// Indexed by the value of MessageState, so the order has to match the enum.
constexpr std::array<const char*, 7> state_names = {"OK", "Yes", "Cancel", "Rated", "Remind", "Declined", "Closed"};

bool same_letters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter: tolower is undefined for a negative char.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

engine::Event<MessageState> NativeDialog::completed{"NativeDialog.completed"};

const char* message_state_name(MessageState state) {
    // A negative value becomes a huge unsigned one, so the single upper bound check covers both
    // ends.
    const auto value = static_cast<std::size_t>(state);
    return value < state_names.size() ? state_names[value] : "unknown";
}

std::optional<MessageState> message_state_from_value(int value) {
    if (value < 0 || value >= static_cast<int>(state_names.size())) return std::nullopt;
    return static_cast<MessageState>(value);
}

std::optional<MessageState> parse_message_state(std::string_view text) {
    // A single digit is settled here: "2" gives Cancel and "7" gives nothing. Longer numbers such
    // as "10" fall through to the names and match none.
    if (text.size() == 1 && text[0] >= '0' && text[0] <= '9') return message_state_from_value(text[0] - '0');
    for (std::size_t i = 0; i < state_names.size(); ++i)
        if (same_letters(text, state_names[i])) return static_cast<MessageState>(i);
    return std::nullopt;
}

std::optional<DialogRequest>& NativeDialog::shown() {
    static std::optional<DialogRequest> dialog;
    return dialog;
}

void NativeDialog::show(DialogRequest request) {
    if (shown()) engine::log("NativeDialog: \"" + shown()->title + "\" replaced unanswered");
    engine::log("NativeDialog: show \"" + request.title + "\" \"" + request.message + "\" [" + request.ok_label +
                "] [" + request.cancel_label + "]");
    shown() = std::move(request);
}

void NativeDialog::answer(engine::World& world, MessageState state) {
    world.queue_input([state] {
        engine::log(std::string("NativeDialog: answered ") + message_state_name(state) + " (" +
                    std::to_string(static_cast<int>(state)) + ")");
        // Closed before the event is raised, so a listener that calls show() keeps its new dialog
        // up. With no dialog on show the reset does nothing and the event is still raised.
        shown().reset();
        completed.raise(state);
    });
}

}  // namespace standins::native_dialog
