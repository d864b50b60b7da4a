// The ad network layer's section of game.json: absent keys keep their defaults, present ones are
// read, and a value of the wrong type or a banner position other than "TOP" or "BOTTOM" throws
// naming the file and the key.

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/io/json_fields.h"
#include "game/ad_networks/ad_layer_settings.h"

namespace {

// Feeds small JSON texts to the reader of the ad layer's settings and compares either the
// resulting fields or the exact error text. Both tests go through read(), which passes this name
// along; no file is opened, the name serves only as the prefix of error messages.
constexpr const char* File = "game.json";
using Position = ad_networks::AdsUtils::BannerPosition;

// Malformed JSON would throw the parser's own error before the settings reader runs, so each text
// must be valid JSON and wrong only in its content.
ad_networks::AdLayerSettings read(const std::string& text) {
    return ad_networks::read_ad_layer_settings(nlohmann::json::parse(text), File);
}

TEST(AdLayerSettings, AbsentKeysKeepTheirDefaultsAndPresentOnesAreRead) {
    // The empty object lacks even the "ad_networks" section, which counts as having all of its
    // keys absent.
    const ad_networks::AdLayerSettings none = read(R"({})");
    EXPECT_EQ(none.banner_position, Position::BOTTOM);
    EXPECT_EQ(none.audience_rewarded_placement_id, "");
    EXPECT_EQ(none.product_name, "");

    // Each string value is different and "TOP" is not the default, so a key stored in the wrong
    // field would show.
    const ad_networks::AdLayerSettings s = read(R"({"ad_networks": {
        "banner_position": "TOP", "audience_interstitial_placement_id": "I", "audience_rewarded_placement_id": "R",
        "product_name": "P", "application_identifier": "com.x", "more_apps_developer": "D"}})");
    EXPECT_EQ(s.banner_position, Position::TOP);
    EXPECT_EQ(s.audience_interstitial_placement_id, "I");
    EXPECT_EQ(s.audience_rewarded_placement_id, "R");
    EXPECT_EQ(s.product_name, "P");
    EXPECT_EQ(s.application_identifier, "com.x");
    EXPECT_EQ(s.more_apps_developer, "D");
}

TEST(AdLayerSettings, AWrongValueNamesTheFileAndTheKey) {
    struct Case {
        const char* json;
        const char* error;  // after "<file>: "
    };
    // Errors inside the section name the key by its dotted path. The first row must give:
    // game.json: "ad_networks" is a number, not an object.
    const Case cases[] = {
        {R"({"ad_networks": 5})", R"("ad_networks" is a number, not an object)"},
        {R"({"ad_networks": {"banner_position": "LEFT"}})",
         R"("ad_networks.banner_position" is "LEFT", not "TOP" or "BOTTOM")"},
        {R"({"ad_networks": {"audience_rewarded_placement_id": 7}})",
         R"("ad_networks.audience_rewarded_placement_id" is a number, not a string)"},
        {R"({"ad_networks": {"more_apps_developer": false}})",
         R"("ad_networks.more_apps_developer" is a boolean, not a string)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            read(c.json);
            // Reached only when read() returned; without it a value wrongly accepted would pass
            // unnoticed.
            ADD_FAILURE() << "read without an error";
        } catch (const engine::DataFileError& e) {
            EXPECT_EQ(std::string(e.what()), std::string(File) + ": " + c.error);
        }
    }
}

}  // namespace
