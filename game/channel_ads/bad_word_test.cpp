#include "game/channel_ads/bad_word_test.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/singleton.h"
#include "engine/core/world.h"
#include "engine/io/resources.h"
#include "game/channel_ads/zelk_kuozhan.h"

namespace channel_ads {

engine::Ref<BadWordTest> BadWordTest::instance;

void BadWordTest::editor_setup() {
    if (game_object().name() != ObjectName) game_object().set_name(ObjectName);
    Zelk_KuoZhan::Zero(transform());
    engine::log("敏感词检测器已就绪");
}

void BadWordTest::awake() {
    engine::claim_singleton(instance, *this, engine::Survives::WithItsScene);
    // A duplicate is marked too, in the frame it goes.
    world().dont_destroy_on_load(game_object());
}

BadWordTest* BadWordTest::prepare() {
    engine::World& world = engine::current_world();
    if (!instance) {
        engine::log("敏感词检测器不存在，创建敏感词检测器");
        engine::GameObject& go = world.create_object("GameObject");
        // Its creation makes it the instance; the set-up a scene builder would run is run here.
        go.add_component<BadWordTest>().editor_setup();
        if (!instance) {
            // Only while a scene is being built, where nothing is created before the scene is.
            engine::log_error("BadWordTest: the filter cannot be used while a scene is being built");
            return nullptr;
        }
    } else {
        engine::log("敏感词检测器已创建");
    }
    BadWordTest& manager = *instance;

    if (!manager.badWordText) {
        engine::log("没有加载屏蔽词文件");
        manager.badWordText = world.resources().load_text(ResourceName);
        if (!manager.badWordText) {
            // Nothing to test against; the next call tries again.
            engine::log_error("屏蔽词文件加载失败：找不到资源 " + ResourceName);
            return nullptr;
        }
        engine::log("屏蔽词文件加载成功");
    } else {
        engine::log("已加载屏蔽词文件");
    }

    if (manager.BadWordList.empty()) {
        engine::log("没有加载屏蔽词列表");
        manager.BadWordList = ::channel_ads::BadWordList::parse(*manager.badWordText);
        engine::log("屏蔽词列表加载成功");
    } else {
        engine::log("已加载屏蔽词列表");
    }
    return &manager;
}

bool BadWordTest::HaveBadWord(const std::string& str) {
    const BadWordTest* manager = prepare();
    return manager && manager->BadWordList.contains_any(str);
}

bool BadWordTest::IsBadWord(const std::string& str) {
    const BadWordTest* manager = prepare();
    return manager && manager->BadWordList.equals_any(str);
}

const engine::MethodTable& BadWordTest::method_table() {
    static const auto table = engine::MethodTable::of<BadWordTest>({
        {"HaveBadWord", &BadWordTest::HaveBadWord},
        {"IsBadWord", &BadWordTest::IsBadWord},
        {"IsNotBadWord", &BadWordTest::IsNotBadWord},
    });
    return table;
}

}  // namespace channel_ads
