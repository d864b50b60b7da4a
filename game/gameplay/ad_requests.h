#pragma once
// The requests the gameplay screens make of the developer's ad layer: the gameplay placement
// through the ad warning, and hiding the big banner through the placement helper.

namespace gameplay {

// The ad warning's placement of kind GP (1), as the result dialogs ask for it when shown.
void request_gameplay_placement();
// HideBigBanner on the current placement helper (the in-level restart).
void hide_big_banner();

}  // namespace gameplay
