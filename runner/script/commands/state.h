#pragma once
// What the state commands parse into: writes to the settings store, a bookmark in the trace, a
// dump of the screen or the ad layer, and `expect`.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "runner/script/script.h"

namespace runner::commands {

// One write: the value's alternative is its type in the store (int, float or string), already
// within the store's range.
struct SettingsWrite {
    std::string key;
    std::variant<std::int32_t, float, std::string> value;
};

// `set TYPE KEY VALUE [, TYPE KEY VALUE...]`: several writes land in one transaction.
struct Set {
    std::vector<SettingsWrite> writes;  // at least one
};

// `mark LABEL`
struct Mark {
    std::string label;
};

// `dump [ads]`: the screen, or the ad layer's state.
struct Dump {
    bool ads = false;
};

// `expect EXPECTATION`
struct Expect {
    Expectation expectation;
};

}  // namespace runner::commands
