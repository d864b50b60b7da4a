#pragma once
// What `dialog` parses into: the message state the platform answers the native dialog with.

#include "standins/native_dialog/native_dialog.h"

namespace runner::commands {

struct Dialog {
    standins::native_dialog::MessageState state = standins::native_dialog::MessageState::Ok;
};

}  // namespace runner::commands
