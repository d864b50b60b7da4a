/*
 * Cuts product names out of image addresses, builds store addresses from them and tests whether a
 * name may become a file name, all as plain text work without shared state.
 */
#include "game/promotion/product_name.h"

namespace promotion {

std::string product_name_of(std::string_view address) {
    const std::size_t slash = address.rfind('/');
    if (slash == std::string_view::npos || address.find('.') == std::string_view::npos) return std::string(address);
    const std::string_view segment = address.substr(slash + 1);
    // The last dot counts, so the dots inside a package name survive: "com.studio.drift.gif" loses
    // only ".gif".
    const std::size_t dot = segment.rfind('.');
    if (dot == std::string_view::npos) return std::string(segment);
    return std::string(segment.substr(0, dot));
}

std::string store_address(std::string_view product_name) { return "market://details?id=" + std::string(product_name); }

bool is_safe_product_name(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The ranges are plain ASCII, so "a/b" fails at the slash and an accented letter fails too.
    for (char c : name) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !digit && c != '.' && c != '_' && c != '-') return false;
    }
    return true;
}

}  // namespace promotion
