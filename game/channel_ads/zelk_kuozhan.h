#pragma once
// Small transform helper of the channel framework.

#include "engine/core/transform.h"

namespace channel_ads {

struct Zelk_KuoZhan {
    // World position 0, Euler angles 0, local scale 1.
    static engine::Transform& Zero(engine::Transform& t) {
        t.set_position({0, 0, 0});
        t.set_euler_angles({0, 0, 0});
        t.set_local_scale(engine::Vector3::one());
        return t;
    }
};

}  // namespace channel_ads
