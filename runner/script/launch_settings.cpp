/*
 * Converts flavour and platform names to enums and lists the accepted names for messages. Both
 * directions walk the same two tables, so a value missing from its table is neither accepted nor
 * listed.
 */
#include "runner/script/launch_settings.h"

#include <algorithm>
#include <vector>

namespace runner {

namespace {

constexpr game::Flavor kFlavors[] = {game::Flavor::Channel, game::Flavor::Store};
constexpr engine::PlatformKind kPlatforms[] = {engine::PlatformKind::Android, engine::PlatformKind::IPhone,
                                               engine::PlatformKind::Desktop};

// The names in alphabetical order, "a, b or c".
std::string choices(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    std::string out;
    // The first name is tested before the last, so a single name gets no separator. Two names give
    // "a or b"; with three, the second gets a comma and the third " or ".
    for (std::size_t i = 0; i < names.size(); ++i)
        out += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
    return out;
}

}  // namespace

std::optional<game::Flavor> flavor_named(std::string_view name) {
    // The comparison is exact, so a name in different letter case finds nothing.
    for (game::Flavor f : kFlavors)
        if (name == game::flavor_name(f)) return f;
    return std::nullopt;
}

std::optional<engine::PlatformKind> platform_named(std::string_view name) {
    for (engine::PlatformKind p : kPlatforms)
        if (name == engine::platform_kind_name(p)) return p;
    return std::nullopt;
}

const std::string& flavor_choices() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // returned reference.
    static const std::string text = [] {
        std::vector<std::string> names;
        for (game::Flavor f : kFlavors) names.push_back(game::flavor_name(f));
        return choices(names);
    }();
    return text;
}

const std::string& platform_choices() {
    static const std::string text = [] {
        std::vector<std::string> names;
        for (engine::PlatformKind p : kPlatforms) names.push_back(engine::platform_kind_name(p));
        return choices(names);
    }();
    return text;
}

}  // namespace runner
