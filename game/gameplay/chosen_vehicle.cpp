/*
 * Hands out the index the vehicle screen keeps in VehicleSelection::activeObjectIdx.
 */
#include "game/gameplay/chosen_vehicle.h"

#include "game/frontend/vehicle_selection.h"

namespace gameplay {

int chosen_vehicle_index() { return *frontend::VehicleSelection::activeObjectIdx; }

}  // namespace gameplay
