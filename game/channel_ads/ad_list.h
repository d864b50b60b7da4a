#pragma once
// The channel framework's two ad enumerations and the button list asset "btnManager": nine lists
// of button-object names, one per ADType in value order, that decide what a press requests.
// The asset is loaded once per launch and shared; edits made at run time change the loaded copy
// only and are never written back.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace channel_ads {

// The list a button belongs to.
enum class ADType : int {
    OV都弹广告按钮 = 0,  // both paired channels
    OPPO广告的按钮 = 1,  // first paired channel
    VIVO广告的按钮 = 2,  // second paired channel
    测试原生的按钮 = 3,  // test native ad
    测试插屏的按钮 = 4,  // test interstitial
    游戏操作的按钮 = 5,  // gameplay button
    激励广告的按钮 = 6,  // rewarded-ad button
    不接广告的按钮 = 7,  // no-ad button
    更新列表的按钮 = 8,  // list-refresh button
};
inline constexpr int kADTypeCount = 9;
const char* ADType_name(ADType type);

// The host method a ClickAD requests, by the value's name.
enum class ADClass : int {
    ShowTestNative = 0,
    ShowTestTable = 1,
    ShowADOnPlay = 2,
    ShowADOnAnyWhere = 3,
    ShowOPPO = 4,
    ShowVIVO = 5,
    ShowOV = 6,
};
const char* ADClass_name(ADClass value);

struct BtnList {
    std::string name;  // the ADType value's name
    ADType m_adType = ADType::OV都弹广告按钮;
    std::vector<std::string> 按钮列表;

    BtnList() = default;
    explicit BtnList(ADType type) : name(ADType_name(type)), m_adType(type) {}

    bool Contains(std::string_view button) const;
    void Add(std::string_view button);
    void Remove(std::string_view button);
    ADType adType() const { return m_adType; }
};

struct ADList {
    bool 关闭Log = false;
    bool 打印按钮名字 = true;
    bool 接口Log = false;
    std::vector<BtnList> 按钮列表;  // kADTypeCount entries, entry i of type i

    ADList();
};

// The launch's copy of the data asset "btnManager", loaded on first use; null when the build has
// no such asset (then no button is in any list), and null too, after an error in the log naming
// the key, when a value in it has the wrong type.
std::shared_ptr<ADList> load_btn_manager();

}  // namespace channel_ads
