#pragma once
// The object tags the game's subsystems share: the player's car and the rival cars are found by
// tag, never by name, because the vehicle kit names its spawned cars after their templates.

namespace shared::tags {

inline constexpr const char* Player = "Player";  // the player's car
inline constexpr const char* Rival = "Rival";    // every rival car

}  // namespace shared::tags
