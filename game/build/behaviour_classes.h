#pragma once
// The behaviour classes of the build whose static operations may be called through the class,
// before any object carries it (engine/core/behaviour_classes.h): the channel framework's ad
// manager and reward manager, whose placements scene bindings may name, and the sensitive-word
// filter, whose tests create their own manager object on first use.

namespace game {

// Registers them; a second call changes nothing. game::launch calls it.
void register_behaviour_classes();

}  // namespace game
