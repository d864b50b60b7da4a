/*
 * Gives the ad enumerations their text names and turns the btnManager data into button lists that
 * the whole launch shares. The first successful load starts from nine empty lists, fills them by
 * position and keeps the result; later loads hand out that same object, so an Add or Remove
 * through one holder shows up for the others.
 */
#include "game/channel_ads/ad_list.h"

#include <algorithm>

#include "engine/core/launch_local.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/json_fields.h"
#include "engine/io/resources.h"

namespace channel_ads {

const char* ADType_name(ADType type) {
    static const char* const names[kADTypeCount] = {"OV都弹广告按钮", "OPPO广告的按钮", "VIVO广告的按钮",
                                                    "测试原生的按钮", "测试插屏的按钮", "游戏操作的按钮",
                                                    "激励广告的按钮", "不接广告的按钮", "更新列表的按钮"};
    const int i = int(type);
    // A number cast to ADType can lie outside the table: -1 or 9 gives an empty name instead of a
    // read past the array.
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

// The whole name has to match, byte for byte; part of a name does not count.
bool BtnList::Contains(std::string_view button) const {
    return std::find(按钮列表.begin(), 按钮列表.end(), button) != 按钮列表.end();
}

void BtnList::Add(std::string_view button) { 按钮列表.emplace_back(button); }

// Takes out the first match only: a name added twice is still contained after one Remove. An
// unknown name changes nothing.
void BtnList::Remove(std::string_view button) {
    auto it = std::find(按钮列表.begin(), 按钮列表.end(), button);
    if (it != 按钮列表.end()) 按钮列表.erase(it);
}

ADList::ADList() {
    // Loading writes to entry i by index, so the nine entries must exist beforehand and stand in
    // enum order.
    for (int i = 0; i < kADTypeCount; ++i) 按钮列表.emplace_back(ADType(i));
}

namespace {
// One copy per launch; it goes with its world.
struct LoadedList {
    std::shared_ptr<ADList> list;
    bool refused = false;  // the asset had a value of the wrong type; it was logged once
};
engine::LaunchLocal<LoadedList> g_loaded;
}  // namespace

std::shared_ptr<ADList> load_btn_manager() {
    // A refused asset is remembered and not parsed again, while a missing one is looked up again
    // on each call.
    if (g_loaded->list || g_loaded->refused) return g_loaded->list;
    engine::World& world = engine::current_world();
    const nlohmann::json* data = world.resources().load_data("btnManager");
    if (!data) return nullptr;
    auto list = std::make_shared<ADList>();
    // The asset is data a designer edits: a value of the wrong type is logged, naming where it
    // is, and the list is left out as if the asset were missing.
    const engine::JsonPlace top{"btnManager.json", ""};
    try {
        list->关闭Log = engine::json_field(*data, "关闭Log", false, top);
        list->打印按钮名字 = engine::json_field(*data, "打印按钮名字", true, top);
        list->接口Log = engine::json_field(*data, "接口Log", false, top);
        if (const nlohmann::json* lists = engine::json_array_field(*data, "按钮列表", top)) {
            // Surplus lists are ignored and absent ones stay empty: of 11 lists the first 9 are
            // read.
            for (std::size_t i = 0; i < lists->size() && i < std::size_t(kADTypeCount); ++i) {
                const engine::JsonPlace entry = top.at("按钮列表").at(i);
                const nlohmann::json* names = engine::json_array_field((*lists)[i], "按钮列表", entry);
                if (!names) continue;
                for (std::size_t n = 0; n < names->size(); ++n)
                    list->按钮列表[i].按钮列表.push_back(engine::json_string_element(*names, n, entry.at("按钮列表")));
            }
        }
    } catch (const engine::DataFileError& e) {
        engine::log_error(std::string(e.what()) + "; the button list is not used");
        *g_loaded = LoadedList{nullptr, true};
        return nullptr;
    }
    *g_loaded = LoadedList{list, false};
    return list;
}

}  // namespace channel_ads
