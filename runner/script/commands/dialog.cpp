// The phone's native dialog, answered as the platform answers it.

#include "engine/core/world.h"
#include "runner/script/command_registry.h"
#include "runner/session/launch_context.h"
#include "standins/native_dialog/native_dialog.h"

namespace runner {
namespace {

struct DialogData : ScriptData {
    standins::native_dialog::MessageState state = standins::native_dialog::MessageState::Ok;
};

const CommandRegistration dialog_command{{
    .name = "dialog",
    .synopsis = "dialog STATE",
    .summary = "answer the native dialog with a message state (0 to 6, or ok, yes, cancel, rated, remind, declined, "
               "closed); runs one frame",
    .parse =
        [](ScriptReader& r, Command& c) {
            const std::string word = r.word("message state");
            const auto state = standins::native_dialog::parse_message_state(word);
            if (!state)
                r.fail(
                    "expected a message state (0 to 6, or ok, yes, cancel, rated, remind, declined, closed), found '" +
                    word + "'");
            auto data = std::make_shared<DialogData>();
            data->state = *state;
            c.data = data;
        },
    .execute =
        [](LaunchContext& launch, const Command& c) {
            standins::native_dialog::NativeDialog::answer(launch.world(), c.data_as<DialogData>().state);
            launch.world().step_frame();
        },
}};

}  // namespace
}  // namespace runner
