// The front end's section of game.json: the shipped file fills every unlock key and every level;
// a section that is there is read whole, and a wrong one throws naming the file and the key; a
// file without it is logged and gives empty screens.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/io/json_fields.h"
#include "game/frontend/frontend_content.h"
#include "game/shared/settings_keys.h"
#include "test_world.h"

namespace {

// This is only the name that the reader puts into its messages; the tests hand over parsed JSON
// and open no file by this path.
constexpr const char* File = "game.json";

// Parses first, then reads the section. Text that is not JSON throws the library's own exception,
// which read_error does not catch, so a typing slip in a case fails the test instead of passing
// for a content error.
frontend::FrontendContent read(const std::string& text) {
    return frontend::read_frontend_content(nlohmann::json::parse(text), File);
}

// The error reading `text` throws, or "" when it reads.
std::string read_error(const std::string& text) {
    try {
        // The content is dropped, as only the exception matters here.
        read(text);
        return "";
    } catch (const engine::DataFileError& e) {
        return e.what();
    }
}

// A "frontend" section with `vehicles` vehicles and `levels` levels, each right, and the first
// vehicle's fields replaced by `first` when given.
std::string frontend_json(int vehicles, int levels, const std::string& first = "") {
    std::string v, l;
    for (int i = 0; i < vehicles; ++i) {
        // The replacement goes to vehicle 0 alone; the rest keep the right fields. The line break
        // inside the raw string is plain white space to the JSON parser.
        const std::string fields =
            i == 0 && !first.empty() ? first
                                     : R"("name": "V", "price": 100, "paint": "#a0b0c0", "speed": 1, "acceleration": 2,
                                            "handling": 3, "armour": 10)";
        // No comma before the first entry, so zero, one or many vehicles all give a valid array.
        v += std::string(i ? "," : "") + "{" + fields + "}";
    }
    for (int i = 0; i < levels; ++i) l += std::string(i ? "," : "") + R"({"name": "L", "description": "D"})";
    return R"({"frontend": {"vehicles": [)" + v + R"(], "levels": [)" + l + "]}}";
}

TEST(FrontendContent, TheShippedFileFillsEveryUnlockKeyAndEveryLevel) {
    // The path starts from the source folder set at build time, so the working directory does not
    // matter. If the file cannot be opened, the parser sees empty input and throws, which fails
    // the test.
    std::ifstream in(std::string(WF_SOURCE_DIR) + "/assets/game.json");
    const frontend::FrontendContent content = frontend::read_frontend_content(nlohmann::json::parse(in), File);
    const auto& vehicles = content.vehicles;
    // Ends the test on a wrong count, before the first vehicle is read.
    ASSERT_EQ(int(vehicles.size()), shared::keys::VehicleCount);
    EXPECT_EQ(vehicles[0].price, 0) << "the first vehicle is always unlocked";
    // Prices must rise strictly from one vehicle to the next; two equal prices fail.
    for (std::size_t i = 1; i < vehicles.size(); ++i) EXPECT_GT(vehicles[i].price, vehicles[i - 1].price) << i;
    ASSERT_EQ(int(content.levels.size()), shared::keys::LevelCount);
    for (const auto& level : content.levels) {
        EXPECT_FALSE(level.name.empty());
        EXPECT_FALSE(level.description.empty());
    }
}

TEST(FrontendContent, TheSectionIsReadWhole) {
    const frontend::FrontendContent content = read(frontend_json(2, 10));
    ASSERT_EQ(content.vehicles.size(), 2u);
    // Looking at the second vehicle, and at the tenth level below, shows that the arrays are read
    // past their first entry.
    const frontend::VehicleContent& v = content.vehicles[1];
    EXPECT_EQ(v.name, "V");
    EXPECT_EQ(v.price, 100);
    // In "#a0b0c0" the red byte a0 is 160 and the blue byte c0 is 192; dividing by 255 maps them
    // to the range 0 to 1.
    EXPECT_FLOAT_EQ(v.paint.r, 160 / 255.0f);
    EXPECT_FLOAT_EQ(v.paint.b, 192 / 255.0f);
    EXPECT_EQ(v.acceleration, 2);
    EXPECT_EQ(v.armour, 10);
    EXPECT_EQ(content.levels[9].description, "D");
}

// JSON has one kind of number: a whole price written with a decimal point is that price.
TEST(FrontendContent, AWholeNumberWithADecimalPointIsThatNumber) {
    // The price is left out so that each check can append its own.
    const std::string ok =
        R"("name": "A", "paint": "#000000", "speed": 1, "acceleration": 1, "handling": 1, "armour": 1)";
    // The parser stores 1500.0 as a floating-point value, so a reader that accepted only the
    // library's integer types would refuse it.
    EXPECT_EQ(read(frontend_json(1, 10, ok + R"(, "price": 1500.0)")).vehicles[0].price, 1500);
    // 1500.5 lies well inside the range; its fraction is what makes it fail, with the same message
    // as a value of the wrong type.
    EXPECT_EQ(read_error(frontend_json(1, 10, ok + R"(, "price": 1500.5)")),
              std::string(File) +
                  R"(: "frontend.vehicles[0].price" is a number, not a whole number from -2147483648 to 2147483647)");
}

TEST(FrontendContent, AWrongSectionThrowsNamingTheKey) {
    struct Case {
        std::string json;
        const char* error;  // after "<file>: "
    };
    // Complete except for the price: alone it produces the missing-price error, and with a price
    // appended it tests that price.
    const std::string ok =
        R"("name": "A", "paint": "#000000", "speed": 1, "acceleration": 1, "handling": 1, "armour": 1)";
    // The cases sit on the edges of the rules. 0 and 9 vehicles are refused, and 8 are accepted,
    // so that case goes on to fail on its 9 levels. -1 has the right type but the wrong range, "9"
    // the wrong type. A speed of 11 is one above its limit, and "red" is a string but not in the
    // #rrggbb form.
    const Case cases[] = {
        {R"({"frontend": []})", R"("frontend" is an array, not an object)"},
        {R"({"frontend": {"levels": []}})", R"("frontend.vehicles" is missing)"},
        {frontend_json(0, 10), R"("frontend.vehicles" has 0 vehicles, not 1 to 8 (one per unlock key))"},
        {frontend_json(9, 10), R"("frontend.vehicles" has 9 vehicles, not 1 to 8 (one per unlock key))"},
        {frontend_json(8, 9), R"("frontend.levels" has 9 levels, not 10)"},
        {frontend_json(1, 10, ok), R"("frontend.vehicles[0].price" is missing)"},
        {frontend_json(1, 10, ok + R"(, "price": -1)"),
         R"("frontend.vehicles[0].price" is -1, not from 0 to 2147483647)"},
        {frontend_json(1, 10, ok + R"(, "price": "9")"),
         R"("frontend.vehicles[0].price" is a string, not a whole number from -2147483648 to 2147483647)"},
        {frontend_json(
             2, 10,
             R"("name": "A", "price": 1, "paint": "red", "speed": 1, "acceleration": 1, "handling": 1, "armour": 1)"),
         R"("frontend.vehicles[0].paint" is "red", not a colour #rrggbb)"},
        {frontend_json(
             1, 10,
             R"("name": "A", "price": 1, "paint": "#000000", "speed": 11, "acceleration": 1, "handling": 1, "armour": 1)"),
         R"("frontend.vehicles[0].speed" is 11, not from 0 to 10)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // The full text is compared, so the file name, the key with its array index and the reason
        // must all match.
        EXPECT_EQ(read_error(c.json), std::string(File) + ": " + c.error);
    }
}

TEST(FrontendContent, AFileWithoutTheSectionGivesEmptyScreensWithAnError) {
    // The reader is not given this world; it is created so that the logged error can be looked up
    // in it afterwards.
    wf_test::TestWorld world({}, wf_test::DataFolder::None);
    const frontend::FrontendContent content = read(R"({"game_id": "g"})");
    EXPECT_TRUE(content.vehicles.empty());
    // The level entries are still there in full number, without texts from the file, whereas the
    // vehicle list is empty.
    EXPECT_EQ(int(content.levels.size()), shared::keys::LevelCount);
    // Comparing the complete list proves that a missing section logs one error and nothing more.
    // Unlike a wrong section, it does not throw.
    EXPECT_EQ(world.log_lines("error"),
              (std::vector<std::string>{std::string(File) +
                                        ": \"frontend\" is missing; the selection screens have no vehicles and no "
                                        "level texts"}));
}

}  // namespace
