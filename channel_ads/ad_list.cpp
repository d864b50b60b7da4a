/*
 * Gives ad types and ad classes their text names, edits the button-name list of one ad type, and
 * loads the whole set of lists from the "btnManager" resource. A new ADList starts with one empty
 * list per ADType in enum order, so the loader can fill the lists by position. The loaded result
 * is kept in a launch-local pointer and shared by later callers.
 */
#include "channel_ads/ad_list.h"

#include <algorithm>

#include "engine/core/launch_local.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/resources.h"

namespace channel_ads {

const char* ADType_name(ADType type) {
    static const char* const names[kADTypeCount] = {
        "OV都弹广告按钮", "OPPO广告的按钮", "VIVO广告的按钮", "测试原生的按钮", "测试插屏的按钮",
        "游戏操作的按钮", "激励广告的按钮", "不接广告的按钮", "更新列表的按钮"};
    const int i = int(type);
    return i >= 0 && i < kADTypeCount ? names[i] : "";
}

const char* ADClass_name(ADClass value) {
    switch (value) {
        case ADClass::ShowTestNative: return "ShowTestNative";
        case ADClass::ShowTestTable: return "ShowTestTable";
        case ADClass::ShowADOnPlay: return "ShowADOnPlay";
        case ADClass::ShowADOnAnyWhere: return "ShowADOnAnyWhere";
        case ADClass::ShowOPPO: return "ShowOPPO";
        case ADClass::ShowVIVO: return "ShowVIVO";
        case ADClass::ShowOV: return "ShowOV";
    }
    return "";
}

bool BtnList::Contains(std::string_view button) const {
    return std::find(按钮列表.begin(), 按钮列表.end(), button) != 按钮列表.end();
}

void BtnList::Add(std::string_view button) { 按钮列表.emplace_back(button); }

// Erases the first match only: with "a" listed twice, one call leaves one "a". A name that is not
// listed changes nothing.
void BtnList::Remove(std::string_view button) {
    auto it = std::find(按钮列表.begin(), 按钮列表.end(), button);
    if (it != 按钮列表.end()) 按钮列表.erase(it);
}

ADList::ADList() {
    for (int i = 0; i < kADTypeCount; ++i) 按钮列表.emplace_back(ADType(i));
}

namespace {
// One copy per launch; it goes with its world.
engine::LaunchLocal<std::shared_ptr<ADList>> g_loaded;
}  // namespace

// Returns null when the resource is missing and stores nothing then, so the next call tries again.
std::shared_ptr<ADList> load_btn_manager() {
    if (*g_loaded) return *g_loaded;
    engine::World& world = engine::current_world();
    const nlohmann::json* data = world.resources().load_data("btnManager");
    if (!data) return nullptr;
    auto list = std::make_shared<ADList>();
    list->关闭Log = data->value("关闭Log", false);
    list->打印按钮名字 = data->value("打印按钮名字", true);
    list->接口Log = data->value("接口Log", false);
    if (auto it = data->find("按钮列表"); it != data->end() && it->is_array()) {
        // The array position is the ADType value. Entries past kADTypeCount are ignored, and types
        // without an entry keep their empty list.
        for (std::size_t i = 0; i < it->size() && i < std::size_t(kADTypeCount); ++i) {
            const auto& entry = (*it)[i];
            if (auto names = entry.find("按钮列表"); names != entry.end() && names->is_array())
                for (const auto& n : *names)
                    if (n.is_string()) list->按钮列表[i].按钮列表.push_back(n.get<std::string>());
        }
    }
    g_loaded = list;
    return list;
}

}  // namespace channel_ads
