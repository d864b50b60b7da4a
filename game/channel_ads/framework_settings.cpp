/*
 * Turns the optional "framework" section of a parsed document into a FrameworkSettings, starting
 * from the struct's defaults and replacing only what the section gives.
 */
#include "game/channel_ads/framework_settings.h"

#include "engine/io/json_fields.h"

namespace channel_ads {

FrameworkSettings read_framework_settings(const nlohmann::json& document, const std::string& file) {
    FrameworkSettings settings;
    const nlohmann::json* section = engine::json_object_field(document, "framework", {file, ""});
    if (!section) return settings;
    const engine::JsonPlace place{file, "framework"};
    settings.min_loading_time = engine::json_field(*section, "min_loading_time", settings.min_loading_time, place);
    settings.timed_reminder = engine::json_field(*section, "timed_reminder", settings.timed_reminder, place);
    // The contains test keeps an absent key as an empty optional, which differs from a stored 0;
    // the 0 passed here only serves the typed read.
    if (section->contains("reminder_interval"))
        settings.reminder_interval = engine::json_field(*section, "reminder_interval", 0, place);
    if (section->contains("reminder_survives_loads"))
        settings.reminder_survives_loads = engine::json_field(*section, "reminder_survives_loads", false, place);
    return settings;
}

}  // namespace channel_ads
