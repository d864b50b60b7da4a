#pragma once
// GameOver is the game-over scene, the other road out of a level (reached only through the
// in-level interface's hand-over): after a completed level it pays a random amount and offers the
// next level; after a crash it pays nothing and offers a restart. The last level offers no Next.

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/media/audio_source.h"
#include "engine/ui/text.h"

namespace gameplay {

class GameOver : public engine::Behaviour {
public:
    static constexpr int kLastLevel = 9;

    engine::Ref<engine::GameObject> crash;
    engine::Ref<engine::GameObject> levelComplete;
    engine::Ref<engine::GameObject> loading;
    engine::Ref<engine::GameObject> nextButton;  // with a BubbleFast pulse
    engine::Ref<engine::GameObject> restart;     // with a BubbleFast pulse
    engine::Ref<engine::Text> EarningText;       // typed; its object's audio source clicks per character
    int totalEarning = 0;
    engine::Ref<engine::AudioSource> source;
    engine::Ref<engine::AudioSource> musicSource;

    void start() override;
    void update() override;

    void NextBtnFun();
    void RestartBtnFun();
    void HomeBtnFun();
    void RateUs(std::string url);

    const engine::MethodTable& methods() const override;
};

}  // namespace gameplay
