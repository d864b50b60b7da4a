#pragma once
// The channel framework's tunables, the "framework" section of assets/game.json, read once per
// launch: how long the entry canvas's loading bar stays up at least, and the timed reminder
// (whether it runs, its interval in seconds, whether it survives scene loads). A key that is
// absent keeps its default; for the reminder's interval and its surviving loads that is the
// reminder's own. A value of the wrong type throws engine::DataFileError naming the file and
// the key, as does a section that is not an object.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace channel_ads {

struct FrameworkSettings {
    float min_loading_time = 2;
    bool timed_reminder = true;
    std::optional<int> reminder_interval;
    std::optional<bool> reminder_survives_loads;
};

// Reads the "framework" section of the whole file `document`, read from `file`.
FrameworkSettings read_framework_settings(const nlohmann::json& document, const std::string& file);

}  // namespace channel_ads
