/*
 * Converts platform kinds to lowercase names and back, matching text exactly, so "Android" is
 * rejected.
 */
#include "engine/core/platform_kind.h"

namespace engine {

const char* platform_kind_name(PlatformKind kind) {
    switch (kind) {
        case PlatformKind::Android: return "android";
        case PlatformKind::IPhone: return "iphone";
        case PlatformKind::Desktop: return "desktop";
    }
    // Reached only by a value outside the enumerators; parse_platform_kind does not accept this
    // text.
    return "?";
}

bool parse_platform_kind(std::string_view text, PlatformKind& out) {
    if (text == "android")
        out = PlatformKind::Android;
    else if (text == "iphone")
        out = PlatformKind::IPhone;
    else if (text == "desktop")
        out = PlatformKind::Desktop;
    else
        return false;
    // Only a match gets here; on failure out keeps its previous value.
    return true;
}

}  // namespace engine
