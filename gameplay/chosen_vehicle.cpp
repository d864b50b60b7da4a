#include "gameplay/chosen_vehicle.h"

namespace gameplay {

// FIXME: read VehicleSelection.activeObjectIdx once the vehicle screen is in the build; until then
// every level is played with the first vehicle.
int chosen_vehicle_index() { return 0; }

}  // namespace gameplay
