#pragma once
// The vehicle the player chose on the vehicle screen (zero-based), as the player car spawner reads
// it when a level starts.

namespace gameplay {

int chosen_vehicle_index();

}  // namespace gameplay
