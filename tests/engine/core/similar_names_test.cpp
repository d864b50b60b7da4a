// Suggestions for mistyped names: case first, then few edits for the name's length.
#include "engine/core/similar_names.h"

#include <gtest/gtest.h>

namespace {

// One row of the table: what was typed, and the suggestion it should lead to.
struct Guess {
    const char* word;
    const char* expected;
};

class SimilarNames : public testing::TestWithParam<Guess> {};

TEST_P(SimilarNames, SuggestWhatAMistypingCameFrom) {
    // StartButton and StopButton are alike on purpose: "StartButon" is one edit from the first and
    // further from the second, so the nearer must win.
    const std::vector<std::string> known = {"StartButton", "StopButton", "PlayButton", "MainMenu", "matchtime",
                                            "price",       "GamePlay",   "GameOver",   "Entry"};
    EXPECT_EQ(engine::closest_name(GetParam().word, known), GetParam().expected) << GetParam().word;
}

INSTANTIATE_TEST_SUITE_P(Table, SimilarNames,
                         testing::Values(Guess{"StartButon", "StartButton"},   // a letter dropped
                                         Guess{"startbutton", "StartButton"},  // case only
                                         Guess{"STARTBUTTON", "StartButton"},
                                         Guess{"MainMenuu", "MainMenu"},                           // a letter added
                                         Guess{"matchtme", "matchtime"}, Guess{"pirce", "price"},  // neighbours swapped
                                         Guess{"GamePaly", "GamePlay"}, Guess{"Etnry", "Entry"},
                                         Guess{"xyz", ""},                                   // nothing near
                                         Guess{"Settings", ""}, Guess{"StartButton", ""}));  // a known name is no guess

TEST(SimilarNames, RanksTheCloserFirstAndCaseAboveEdits) {
    const std::vector<std::string> known = {"GameOver", "GamePlay", "gameplay"};
    // Both spellings differ from the word by case alone, and the tie keeps the order of the known
    // list. Only two names come back although three are allowed, as GameOver is too far off.
    EXPECT_EQ(engine::closest_names("GAMEPLAY", known, 3), (std::vector<std::string>{"GamePlay", "gameplay"}));
    // GamePlay is one edit away (i for y). With case counted, gameplay is three away, so it ranks
    // second.
    EXPECT_EQ(engine::closest_names("GamePlai", known, 3), (std::vector<std::string>{"GamePlay", "gameplay"}));
}

TEST(SimilarNames, EditDistanceCountsASwapAsOne) {
    // Counted as two replacements this would be 2.
    EXPECT_EQ(engine::edit_distance("ab", "ba"), 1u);
    // Replace k by s and e by i, then add g.
    EXPECT_EQ(engine::edit_distance("kitten", "sitting"), 3u);
    EXPECT_EQ(engine::edit_distance("", "abc"), 3u);
    EXPECT_EQ(engine::edit_distance("ABC", "abc"), 3u);
    // The third argument makes the comparison ignore case.
    EXPECT_EQ(engine::edit_distance("ABC", "abc", true), 0u);
}

}  // namespace
