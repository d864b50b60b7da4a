// Object messages from the host activity: a launched game gets a sequence of messages (to any of
// its objects, or to names of no object; known method names or any; any value), answers the host
// schedules, presses and time passing, all taken from the input. The launch must survive every
// one: an unknown name is logged, a bad value is the receiver's to handle.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/ui_input.h"
#include "game/build/launch.h"
#include "support.h"

namespace {

// The methods the game's behaviours expose to messages and invocations.
const char* const kMethods[] = {
    "RewardCallBack", "setEmail",      "setPolicy",  "setMoreGame",        "CleanPackageCallBack", "ShowTip",
    "CallBack",       "BGM_Play",      "BGM_Stop",   "BGM_Volume_Setting", "LoadFirstScene",       "ShowPauseInfo",
    "StartGame",      "closeallPanel", "isNewScene", "CreateListener",     "RefreshBtnList_Con",   "ShowAD",
};

std::string object_name(engine::World& world, wf_fuzz::Reader& in) {
    const std::vector<engine::GameObject*> objects = world.all_objects(engine::IncludeInactive::Yes);
    const std::size_t pick = in.below(objects.size() + 1);
    if (pick == objects.size()) return in.until('\0');
    return objects[pick]->name();
}

std::string method_name(wf_fuzz::Reader& in) {
    const std::size_t pick = in.below(std::size(kMethods) + 1);
    return pick == std::size(kMethods) ? in.until('\0') : kMethods[pick];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    wf_fuzz::Reader in(data, size);
    wf_fuzz::ScratchFolder phone;
    game::LaunchOptions options;
    const std::uint8_t setup = in.byte();
    options.flavor = setup & 1 ? game::Flavor::Store : game::Flavor::Channel;
    options.platform = setup & 2 ? engine::PlatformKind::Desktop : engine::PlatformKind::Android;
    options.data_folder = phone.path();
    game::Launch launch = game::launch(options);
    engine::World& world = *launch.world;
    world.run_frames(1);

    for (int step = 0; step < 64 && !in.empty(); ++step) {
        switch (in.byte() % 6) {
            case 0:
            case 1: {
                std::string object = object_name(world, in);
                std::string method = method_name(in);
                world.send_message(std::move(object), std::move(method), in.until('\0'));
                world.step_frame();
                break;
            }
            case 2: {
                std::string object = object_name(world, in);
                std::string method = method_name(in);
                launch.host->schedule_answer(std::move(object), std::move(method), in.until('\0'), in.byte() / 32.0);
                world.run_frames(1 + int(in.below(30)));
                break;
            }
            case 3: {
                const std::vector<engine::GameObject*> objects = world.all_objects(engine::IncludeInactive::Yes);
                if (objects.empty()) break;
                engine::Ref<engine::GameObject> target(*objects[in.below(objects.size())]);
                world.queue_input([target] { engine::press(target); });
                world.step_frame();
                break;
            }
            case 4: world.run_seconds(in.byte() / 4.0); break;
            default: {
                const std::vector<engine::GameObject*> objects = world.all_objects(engine::IncludeInactive::Yes);
                if (objects.empty()) break;
                engine::Ref<engine::GameObject> target(*objects[in.below(objects.size())]);
                const float value = float(in.byte()) / 25.5f;
                world.queue_input([target, value] {
                    if (target) engine::set_slider(*target.get(), value);
                    if (target) engine::set_toggle(*target.get(), value > 5);
                });
                world.step_frame();
                break;
            }
        }
    }
    return 0;
}
