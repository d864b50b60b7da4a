// The phone's native dialog, answered as the platform answers it.

#include "runner/script/commands/dialog.h"

#include "engine/core/world.h"
#include "runner/script/command_registry.h"
#include "runner/session/launch_context.h"

namespace runner::commands {
namespace {

// Parsing settles the word into a message state or fails the script, so the execute step holds a
// valid state and has no error of its own to report.
const CommandRegistration<Dialog> dialog_command{{
    .name = "dialog",
    .synopsis = "dialog STATE",
    .summary = "answer the native dialog with a message state (0 to 6, or ok, yes, cancel, rated, remind, declined, "
               "closed); runs one frame",
    .parse =
        [](ScriptReader& r) {
            const std::string word = r.word("message state");
            const auto state = standins::native_dialog::parse_message_state(word);
            // An empty result means the word is none of the known states. The dereference below
            // relies on r.fail not returning.
            if (!state)
                r.fail(
                    "expected a message state (0 to 6, or ok, yes, cancel, rated, remind, declined, closed), found '" +
                    word + "'");
            return Dialog{*state};
        },
    .execute =
        [](LaunchContext& launch, const Dialog& dialog) {
            // The answer goes in before the frame is stepped, so that frame already runs with the
            // dialog answered.
            standins::native_dialog::NativeDialog::answer(launch.world(), dialog.state);
            launch.world().step_frame();
        },
}};

}  // namespace
}  // namespace runner::commands
