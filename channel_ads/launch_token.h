#pragma once
// A LaunchToken marks a value that the framework keeps in a static as made by one launch. A launch
// is a process, but tests run several worlds one after another in one process, and a later world
// may be built at the address of an earlier one; a token lapses when the world that made it goes,
// so such a value is not taken for the next launch's. Limit: it needs a current world to be made.

#include <memory>

namespace channel_ads {

class LaunchToken {
public:
    // A token of no launch: never current.
    LaunchToken() = default;
    // The running launch's token.
    static LaunchToken current();
    // True while the launch that made this token is the running one.
    bool is_current() const;

private:
    explicit LaunchToken(std::weak_ptr<const void> marker) : m_marker(std::move(marker)) {}
    std::weak_ptr<const void> m_marker;
};

}  // namespace channel_ads
