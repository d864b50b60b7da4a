// The located JSON reader: every value's place, syntax errors with line and column, and the same
// values as the JSON library reads from the same text.
#include "engine/io/json_document.h"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using engine::JsonSyntaxError;
using engine::parse_json_document;

TEST(JsonDocument, KnowsWhereEveryValueAndKeyStarts) {
    // The places below are those of a member's key, at its opening quote, and of an array
    // element's first character. In the fifth line the brace is at column 5, the two-character key
    // with its quotes takes 6 to 9, the string 12 to 15, and "matchtime" starts at 18. Counted in
    // UTF-8 bytes it would be 26.
    const std::string text =
        "{\n"
        "  \"game_id\": \"wreckfield\",\n"
        "  \"levels\": [\n"
        "    {\"matchtime\": 60},\n"
        "    {\"名字\": \"沙暴\", \"matchtime\": 90}\n"
        "  ]\n"
        "}\n";
    const engine::JsonDocument doc = parse_json_document(text, "game.json");
    EXPECT_EQ(doc.value["levels"][1]["matchtime"], 90);
    EXPECT_EQ(doc.where(""), "game.json:1:1");
    EXPECT_EQ(doc.where("game_id"), "game.json:2:3");
    EXPECT_EQ(doc.where("levels"), "game.json:3:3");
    EXPECT_EQ(doc.where("levels[0]"), "game.json:4:5");
    EXPECT_EQ(doc.where("levels[0].matchtime"), "game.json:4:6");
    // Columns count characters, not bytes: the key after two Chinese characters and a string.
    EXPECT_EQ(doc.where("levels[1].matchtime"), "game.json:5:18");
    // An absent key points at the object it is missing from.
    EXPECT_EQ(doc.where("levels[1].price"), "game.json:5:5");
    // Not even the first step of the path exists, so the nearest object that does is the whole
    // document at 1:1.
    EXPECT_EQ(doc.where("nothing.at.all"), "game.json:1:1");
}

// One malformed text with the place and wording expected for it. The reason leaves out the file,
// line and column, which the test puts in front itself.
struct BadText {
    const char* text;
    int line;
    int column;
    const char* reason;
};

class JsonDocumentErrors : public testing::TestWithParam<BadText> {};

TEST_P(JsonDocumentErrors, NameTheFileLineAndColumn) {
    const BadText& bad = GetParam();
    // The exception is caught by hand to check its parts one by one: position, reason and the
    // joined message. Reasons are compared in full, so rewording one in the reader means changing
    // its row in the table.
    try {
        parse_json_document(bad.text, "game.json");
        FAIL() << "accepted " << bad.text;
    } catch (const JsonSyntaxError& e) {
        EXPECT_EQ(e.position().line, bad.line) << e.what();
        EXPECT_EQ(e.position().column, bad.column) << e.what();
        EXPECT_EQ(e.reason(), bad.reason);
        EXPECT_EQ(std::string(e.what()),
                  "game.json:" + std::to_string(bad.line) + ":" + std::to_string(bad.column) + ": " + bad.reason);
    }
}

// The column depends on the kind of error. A trailing comma is reported at the bracket after it:
// in "[1, 2,]" that is column 7, not the comma at 6. An unclosed string and a number too large are
// reported at their start, a leading zero at the digit that follows it, and a bad escape just past
// its last character: for "\q" starting at column 8 that is column 10.
INSTANTIATE_TEST_SUITE_P(
    Table, JsonDocumentErrors,
    testing::Values(BadText{"{\n  \"price\": 500,,\n}", 2, 16, "expected a key in double quotes, found ','"},
                    BadText{"{\"a\": 1,\n}", 2, 1, "a comma before '}': the last member has no comma after it"},
                    BadText{"[1, 2,]", 1, 7, "a comma before ']': the last element has no comma after it"},
                    BadText{"{\"a\" 1}", 1, 6, "expected ':' after the key, found '1'"},
                    BadText{"{\"a\": 1 \"b\": 2}", 1, 9, "expected ',' or '}' after a member, found '\"'"},
                    BadText{"{\"a\": 1, \"a\": 2}", 1, 10, "the key \"a\" is there twice (first at line 1)"},
                    BadText{"{\"a\": tru}", 1, 7, "expected a value, found 't'"},
                    BadText{"", 1, 1, "expected a value, found the end of the file"},
                    BadText{"{\"a\": 1} x", 1, 10, "unexpected 'x' after the end of the document"},
                    BadText{"{\"a\": \"open\n}", 1, 7, "a string that is not closed on its line"},
                    BadText{"{\"a\": 01}", 1, 8, "a number with a leading zero"},
                    BadText{"{\"a\": 1.}", 1, 9, "expected a digit after the decimal point"},
                    BadText{"{\"a\": 1e999}", 1, 7, "a number too large for a double"},
                    BadText{"{\"a\": \"\\q\"}", 1, 10, "an unknown escape in a string"},
                    BadText{"{\"a\": \"\\ud800\"}", 1, 14, "a lone high surrogate in a \\u escape"},
                    BadText{"{\"a\": \"\xff\"}", 1, 8, "bytes that are not UTF-8 inside a string"},
                    BadText{"{\"a\": \"tab\there\"}", 1, 11,
                            "a control character inside a string (write it as an escape such as \\t)"},
                    BadText{"{\n  // a note\n  \"a\": 1\n}", 2, 3, "comments are not JSON"}));

TEST(JsonDocument, RefusesNestingBeyondItsLimitInsteadOfOverflowingTheStack) {
    // A reader that recurses per bracket would need 100000 nested calls here. The nesting limit
    // has to turn this into an ordinary syntax error; the 200 levels below must still pass, so the
    // limit lies between the two.
    const std::string deep(100000, '[');
    EXPECT_THROW(parse_json_document(deep, "deep.json"), JsonSyntaxError);
    std::string fine(200, '[');
    fine += std::string(200, ']');
    EXPECT_NO_THROW(parse_json_document(fine, "fine.json"));
}

TEST(JsonDocument, SkipsAByteOrderMarkAndKeepsColumnsFromTheFirstCharacter) {
    // The three bytes of the mark count for no column: the opening brace is at 1, the array at 7,
    // "true" at 8 to 11 and "false" at 14.
    const engine::JsonDocument doc = parse_json_document("\xEF\xBB\xBF{\"a\": [true, false, null]}", "bom.json");
    EXPECT_EQ(doc.value, nlohmann::json::parse(R"({"a": [true, false, null]})"));
    EXPECT_EQ(doc.where("a[1]"), "bom.json:1:14");
}

// Random documents: whatever the JSON library reads from a text, this reader reads the same
// values from it, numbers typed alike (both are given only texts without duplicate keys).
TEST(JsonDocument, ReadsTheSameValuesAsTheJsonLibrary) {
    // The fixed seed makes each run produce the same documents. The standard fixes the numbers of
    // mt19937 but not those of its distributions, and the code below takes plain remainders
    // instead.
    std::mt19937 random(20270105);
    // The large integers sit at the edges of the 64-bit types: 2^64-1 is the largest unsigned
    // value, 2^63 is one too many for a signed one, and -2^63 is the smallest signed value.
    const std::vector<std::string> atoms = {"0",
                                            "-0",
                                            "17",
                                            "-3",
                                            "18446744073709551615",
                                            "9223372036854775808",
                                            "-9223372036854775808",
                                            "1.5",
                                            "-2.25e-3",
                                            "1E+2",
                                            "true",
                                            "false",
                                            "null",
                                            "\"\"",
                                            "\"a\\\"b\"",
                                            "\"\\u00e9\\ud83d\\ude00\"",
                                            "\"车\"",
                                            "\"\\n\\t\\/\""};
    // The type is spelled out as std::function because the lambda calls itself through the
    // captured name, which auto would not allow.
    std::function<std::string(int)> make = [&](int depth) -> std::string {
        const int pick = static_cast<int>(random() % 10);
        // Half of the draws give an atom, three in ten an array and two in ten an object. Beyond
        // depth 4 only atoms come, which ends the recursion.
        if (depth > 4 || pick < 5) return atoms[random() % atoms.size()];
        std::string out;
        // Zero to three entries, so empty arrays and objects turn up as well.
        const int n = static_cast<int>(random() % 4);
        if (pick < 8) {
            out = "[";
            for (int i = 0; i < n; ++i) out += (i ? " , " : "") + make(depth + 1);
            return out + "]";
        }
        out = "{";
        // Numbering the keys by position, k0, k1 and so on, keeps them distinct within an object;
        // this reader would refuse a repeated one.
        for (int i = 0; i < n; ++i)
            out += (i ? ",\n" : "") + std::string("\"k") + std::to_string(i) + "\" : " + make(depth + 1);
        return out + "}";
    };
    for (int i = 0; i < 2000; ++i) {
        const std::string text = make(0);
        const nlohmann::json expected = nlohmann::json::parse(text);
        const nlohmann::json got = parse_json_document(text, "r.json").value;
        ASSERT_EQ(got, expected) << text;
        // The library's comparison treats 100 and 100.0 as equal, so the check above would miss an
        // integer read as a floating-point number. The dumped texts, "100" and "100.0", differ.
        ASSERT_EQ(got.dump(), expected.dump()) << text;  // the same number types, too
    }
}

}  // namespace
