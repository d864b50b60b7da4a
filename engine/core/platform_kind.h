#pragma once
// The kind of platform a launch runs on, chosen at launch: several parts of the game behave
// differently on Android, and the Android bridge reaches a host only there.

#include <string_view>

namespace engine {

enum class PlatformKind { Android, IPhone, Desktop };

const char* platform_kind_name(PlatformKind kind);
// Parses "android", "iphone" or "desktop"; false for anything else.
bool parse_platform_kind(std::string_view text, PlatformKind& out);

}  // namespace engine
