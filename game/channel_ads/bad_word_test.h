#pragma once
// BadWordTest is the framework's sensitive-word filter: three static tests of a text against the
// blocked words of the text resource "BadWord". Each test first makes sure that its manager object
// ("BadWordTestManager", kept across scene loads), the file and the word list exist, logging each
// step, so the first call creates them and later calls only confirm them. Limit: the list is
// built once per manager and never reloaded; a missing resource blocks nothing.

#include <optional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "game/channel_ads/bad_word_list.h"

namespace channel_ads {

class BadWordTest : public engine::Behaviour {
public:
    static inline const std::string ObjectName = "BadWordTestManager";
    static inline const std::string ResourceName = "BadWord";

    // The blocked-word file, once loaded.
    std::optional<std::string> badWordText;
    // The blocked words; empty until built.
    ::channel_ads::BadWordList BadWordList;
    static engine::Ref<BadWordTest> instance;

    void editor_setup() override;
    void awake() override;

    // True when `str` contains a blocked word.
    static bool HaveBadWord(const std::string& str);
    // True when `str` is a blocked word, whole and with the same case.
    static bool IsBadWord(const std::string& str);
    static bool IsNotBadWord(const std::string& str) { return !IsBadWord(str); }

    // The name table: the three tests, for scene bindings and scripts.
    static const engine::MethodTable& method_table();
    const engine::MethodTable& methods() const override { return method_table(); }

private:
    // The manager with its file and list, created or loaded as needed; null when the file is
    // missing.
    static BadWordTest* prepare();
};

}  // namespace channel_ads
