// The channel framework's section of game.json: absent keys keep their defaults (the reminder's
// own for its interval and its surviving loads), present ones are read, and a value of the wrong
// type throws naming the file and the key.

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/io/json_fields.h"
#include "game/channel_ads/framework_settings.h"

namespace {

// Only a label here: the JSON is parsed from memory, and the error test expects exactly this text
// ahead of the colon.
constexpr const char* File = "game.json";

channel_ads::FrameworkSettings read(const std::string& text) {
    return channel_ads::read_framework_settings(nlohmann::json::parse(text), File);
}

TEST(FrameworkSettings, AbsentKeysKeepTheirDefaultsAndPresentOnesAreRead) {
    // A missing section and an empty one must behave alike, so both texts run through the same
    // expectations.
    for (const char* text : {R"({})", R"({"framework": {}})"}) {
        SCOPED_TRACE(text);
        const channel_ads::FrameworkSettings s = read(text);
        EXPECT_FLOAT_EQ(s.min_loading_time, 2);
        EXPECT_TRUE(s.timed_reminder);
        // No value at all, rather than a default number, tells the reminder to use its own
        // interval.
        EXPECT_FALSE(s.reminder_interval) << "the reminder keeps its own";
        EXPECT_FALSE(s.reminder_survives_loads) << "the reminder keeps its own";
    }
    const channel_ads::FrameworkSettings s = read(R"({"framework": {"min_loading_time": 0.5, "timed_reminder": false,
                                                      "reminder_interval": 90, "reminder_survives_loads": false}})");
    EXPECT_FLOAT_EQ(s.min_loading_time, 0.5f);
    EXPECT_FALSE(s.timed_reminder);
    EXPECT_EQ(s.reminder_interval, 90);
    // Compared with false because EXPECT_FALSE would also pass for an absent value, as it does
    // above; here the key was given and must count as set.
    EXPECT_EQ(s.reminder_survives_loads, false);
}

TEST(FrameworkSettings, AValueOfTheWrongTypeNamesTheFileAndTheKey) {
    struct Case {
        const char* json;
        const char* error;  // after "<file>: "
    };
    // The type must match exactly: 1 does not pass for true, and 2.5 is refused rather than cut to
    // 2. The value 1e300 is a valid JSON number but far beyond a float's largest, about 3.4e38, so
    // its message says "number" twice.
    const Case cases[] = {
        {R"({"framework": 5})", R"("framework" is a number, not an object)"},
        {R"({"framework": {"min_loading_time": "2"}})",
         R"("framework.min_loading_time" is a string, not a number in the range of a float)"},
        {R"({"framework": {"min_loading_time": 1e300}})",
         R"("framework.min_loading_time" is a number, not a number in the range of a float)"},
        {R"({"framework": {"timed_reminder": 1}})", R"("framework.timed_reminder" is a number, not true or false)"},
        {R"({"framework": {"reminder_interval": 2.5}})",
         R"("framework.reminder_interval" is a number, not a whole number from -2147483648 to 2147483647)"},
        {R"({"framework": {"reminder_survives_loads": "yes"}})",
         R"("framework.reminder_survives_loads" is a string, not true or false)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            read(c.json);
            // Reached only when nothing was thrown; the failure is recorded and the loop goes on
            // to the remaining cases.
            ADD_FAILURE() << "read without an error";
        } catch (const engine::DataFileError& e) {
            // The whole message is compared, so a change of wording in the reader has to be
            // repeated in the table above.
            EXPECT_EQ(std::string(e.what()), std::string(File) + ": " + c.error);
        }
    }
}

}  // namespace
