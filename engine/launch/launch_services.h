#pragma once
// The launch assembly: what a world needs from outside the core to be a launch of the game on a
// phone. install_launch_services() gives a new world, in its service room, the application (with
// the platform of the world's config), the screen, input (its this-frame keys clear at the end of
// each frame), the Android bridge, the two data folders, the settings store on the data folder,
// resources from the assets folder, and the web client (made on first use, pumped once per frame
// before the routines resume). Call it right after making the world, before any game code runs.
//
// A world without a data folder gets no settings store. With one, the store is opened here, so an
// unreadable store fails the launch (the store's error is thrown) before any game code runs, and
// every settings write is recorded in the world's trace.

namespace engine {

class World;

void install_launch_services(World& world);

}  // namespace engine
