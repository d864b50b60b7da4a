#pragma once
// LevelSelection runs the level screen: ten level buttons, playable up to the highest unlocked
// level, whose button pulses. Pressing an unlocked level records it under "Level" at once and
// shows its description and the play button; play asks for the start ad, shows the loading panel
// and loads the level ten seconds later (the loading bar may get there first). A stored
// "UnlockedLevel" above the last level is written back as the last level before it is used; one
// below 0 is read as 0. Limit: one screen at a time (instance is the newest).

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/media/audio_source.h"
#include "engine/ui/text.h"

namespace frontend {

class LevelSelection : public engine::Behaviour {
public:
    static engine::Ref<LevelSelection> instance;

    // Scene-configured.
    engine::Ref<engine::GameObject> PlayButton;
    engine::Ref<engine::GameObject> loading;
    // One button per level: its first child is the unlocked look, its second the lock; it carries
    // a Button and a bubbleEffect.
    std::vector<engine::Ref<engine::GameObject>> levelsHolder;
    std::vector<engine::Ref<engine::GameObject>> levelDescription;
    engine::Ref<engine::Text> TotalEarning;
    engine::Ref<engine::AudioSource> soundsource;

    // The highest unlocked level of this visit.
    int unlockLevelNum = 0;

    // Seconds (scaled) from play to the level.
    static constexpr double PlayDelay = 10;

    void awake() override;
    void start() override;

    // Button handlers.
    void LoadLevel(int levelNum);
    void play();
    void PlayOnDelay();
    void Bact_To_VS();

    const engine::MethodTable& methods() const override;

private:
    void show_description(int level);
};

}  // namespace frontend
