#pragma once
// CleanPackageData is the channel account's log-out button, on the object "Zelk_LogOutButton": a
// press asks the host activity to clear the app's account data ("CleanPackageData"), and the host
// may answer with the object message "CleanPackageCallBack" once it has. A failed call only leaves
// a log line telling the host's integrator which message to send. Limit: this game keeps no
// account data of its own, so the answer has nothing to clear.

#include <string>

#include "engine/core/behaviour.h"
#include "engine/ui/pointer_handlers.h"

namespace channel_ads {

class CleanPackageData : public engine::Behaviour, public engine::IPointerClickHandler {
public:
    static inline const std::string LogOutButton_Name = "Zelk_LogOutButton";

    void editor_setup() override;
    void on_pointer_click(const engine::PointerEventData& event) override;

    // The host call "CleanPackageData".
    void CleanAndroidPackageData();
    // The host's answer after it has cleared the data; there is nothing of the game's to clear.
    void CleanPackageCallBack(std::string value);

    const engine::MethodTable& methods() const override;
};

}  // namespace channel_ads
