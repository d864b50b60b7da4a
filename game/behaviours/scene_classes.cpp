/*
 * Ties the class and field names used in scene data to C++ types and members. The strings are the
 * contract with the scene files, so renaming a member must leave its string unchanged.
 */
#include "game/behaviours/scene_classes.h"

#include "game/behaviours/auto_destroy.h"
#include "game/behaviours/rotate.h"
#include "game/behaviours/rotation.h"
#include "game/behaviours/start.h"
#include "game/behaviours/street3.h"

namespace behaviours {

void register_scene_classes(shared::scene_data::SceneClasses& classes) {
    classes.add<rotate>("rotate").field("axis", &rotate::axis);
    classes.add<rotation>("rotation").field("speed", &rotation::speed);
    classes.add<start>("start").field("prefebnew", &start::prefebnew);
    classes.add<street3>("street3");
    classes.add<AutoDestroy>("AutoDestroy");
}

}  // namespace behaviours
