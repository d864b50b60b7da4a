/*
 * Connects one static event to the enabled icons, so a caller can switch them without holding a
 * reference to any.
 */
#include "game/channel_ads/play_video_icon.h"

namespace channel_ads {

PlayerVideoIconEvent PlayVideoIcon::ShowPlayerVideoIcon{"PlayVideoIcon.ShowPlayerVideoIcon"};

void PlayVideoIcon::editor_setup() {
    game_object().set_name(ObjectName);
    // Without a child, _chi keeps its value; the later null checks then make showing and hiding do
    // nothing.
    if (engine::Transform* child = transform().get_child(0)) _chi = child->game_object();
}

void PlayVideoIcon::on_enable() { m_listening = ShowPlayerVideoIcon.sink().connect(this, &PlayVideoIcon::show_icon); }

void PlayVideoIcon::on_disable() { m_listening.disconnect(); }

void PlayVideoIcon::start() {
    if (_chi) _chi->set_active(false);
}

void PlayVideoIcon::ShowVideoIcon(bool type) {
    if (!ShowPlayerVideoIcon.empty()) ShowPlayerVideoIcon.raise(type);
}

void PlayVideoIcon::show_icon(bool type) {
    if (_chi) _chi->set_active(type);
}

}  // namespace channel_ads
