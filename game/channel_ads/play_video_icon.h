#pragma once
// PlayVideoIcon is a video icon that other code shows or hides through one static event, on the
// object "Zelk_PlayVideoIconManager"; the icon is its first child and starts hidden. Only an
// enabled PlayVideoIcon listens. Limit: nothing in this game raises the event.

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace channel_ads {

using PlayerVideoIconEvent = engine::Event<bool>;

class PlayVideoIcon : public engine::Behaviour {
public:
    static inline const std::string ObjectName = "Zelk_PlayVideoIconManager";
    static PlayerVideoIconEvent ShowPlayerVideoIcon;

    engine::Ref<engine::GameObject> _chi;

    void editor_setup() override;
    void on_enable() override;
    void on_disable() override;
    void start() override;

    // Shows (true) or hides (false) every listening icon.
    static void ShowVideoIcon(bool type);

private:
    void show_icon(bool type);
    engine::Connection m_listening;  // while enabled
};

}  // namespace channel_ads
