#pragma once
// The product name of a promoted app is its Android package name, cut from the address of one of
// its images ("https://host/icons/com.studio.racer.png" gives "com.studio.racer"). It names the
// app's store page and the app's cache files on the device. Because the address comes from outside
// the game, a name becomes a file name only when it is safe: letters, digits, ".", "_" and "-",
// and neither empty nor "." nor "..", so no address can name a file outside the cache folder.

#include <string>
#include <string_view>

namespace promotion {

// The text after the address's last "/", up to the last "." of that text, when the address holds
// both a "/" and a "."; otherwise the address itself. A last segment without a "." (an earlier
// part of the address has one) is its own product name.
std::string product_name_of(std::string_view address);

// "market://details?id=" + the product name: the app's store page.
std::string store_address(std::string_view product_name);

bool is_safe_product_name(std::string_view name);

}  // namespace promotion
