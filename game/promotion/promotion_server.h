#pragma once
// A launch may name the server of its promotion images in place of the build's setting (the
// "server" of game.json's promotion section): a staging server, or the session runner's loopback
// server. Whoever starts the launch puts this service into the world before the first scene is
// built; the promotion's builders read it there.

#include <string>

namespace promotion {

struct PromotionServerOverride {
    std::string url;  // "http://127.0.0.1:PORT"; paths of the settings go under it
};

}  // namespace promotion
