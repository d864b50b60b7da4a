#pragma once
// A one-line text of the widget state of one object, for the session runner's dump: its widgets in
// component order, separated by "; ", e.g.
//     text "进入游戏"; button interactable
//     image fill=0.50 alpha=1.00; slider 0..1 = 0.3; toggle on
// An inactive object starts with "inactive", a disabled widget says "disabled". An object with no
// widget gives "". Limit: one object only; the caller walks the hierarchy.

#include <string>

#include "engine/core/game_object.h"

namespace engine {

std::string describe_widgets(const GameObject& go);

}  // namespace engine
