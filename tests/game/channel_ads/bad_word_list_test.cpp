#include "game/channel_ads/bad_word_list.h"
#include "game/channel_ads/bad_word_prefilter.h"
#include "sample_random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace {

using channel_ads::BadWordList;
using channel_ads::ScanPath;
using Entries = std::vector<std::string>;

// The cases that scan run once on each path the lists can take; a path this processor lacks is
// skipped. Lists built in a case take the case's path.
class BadWordListOnEachPath : public ::testing::TestWithParam<ScanPath> {
protected:
    void SetUp() override {
        if (!channel_ads::scan_path_supported(GetParam())) {
            GTEST_SKIP() << "this processor has no " << channel_ads::scan_path_name(GetParam()) << " path";
        }
        m_path.emplace(GetParam());
    }

private:
    std::optional<channel_ads::ForcedScanPath> m_path;
};

INSTANTIATE_TEST_SUITE_P(Paths, BadWordListOnEachPath,
                         ::testing::Values(ScanPath::portable, ScanPath::avx2, ScanPath::avx512),
                         [](const auto& info) { return std::string(channel_ads::scan_path_name(info.param)); });

// The reference the automaton must agree with: every entry tried in order with a plain find.
bool naive_contains(const Entries& entries, std::string_view text) {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const std::string& e) { return text.find(e) != std::string_view::npos; });
}

bool naive_equals(const Entries& entries, std::string_view text) {
    return std::find(entries.begin(), entries.end(), text) != entries.end();
}

// --- Splitting the file -------------------------------------------------------------------

struct SplitCase {
    const char* name;
    std::string file_text;
    Entries expected;
};

TEST(BadWordListSplit, SplitsAtEverySeparatorAndDropsWhatIsLeftEmpty) {
    const SplitCase cases[] = {
        {"ideographic comma", "傻瓜、笨蛋", {"傻瓜", "笨蛋"}},
        {"ascii comma", "fool,idiot", {"fool", "idiot"}},
        {"line feed", "fool\nidiot", {"fool", "idiot"}},
        {"mixed separators", "甲、乙,丙\n丁", {"甲", "乙", "丙", "丁"}},
        {"file order and duplicates kept", "b,a,b", {"b", "a", "b"}},
        {"trailing separator", "a,b,", {"a", "b"}},
        {"trailing line feed", "a\nb\n", {"a", "b"}},
        {"leading separator", ",a", {"a"}},
        {"doubled comma", "a,,b", {"a", "b"}},
        {"doubled ideographic comma", "a、、b", {"a", "b"}},
        {"blank line", "a\n\nb", {"a", "b"}},
        {"only separators", ",\n、,", {}},
        {"empty file", "", {}},
        {"windows line ends", "a\r\nb\r\n", {"a", "b"}},
        {"carriage return before a comma", "a\r,b", {"a", "b"}},
        {"carriage return at end of file", "a\r", {"a"}},
        {"only one carriage return stripped", "a\r\r\nb", {"a\r", "b"}},
        {"carriage return inside an entry kept", "a\rb\n", {"a\rb"}},
        {"lone carriage return line dropped", "a\r\n\r\nb", {"a", "b"}},
        {"spaces and tabs kept", " a ,\tb", {" a ", "\tb"}},
        {"full stop U+3002 is no separator", "a。b", {"a。b"}},
        {"fullwidth comma is no separator", "a，b", {"a，b"}},
        {"cut ideographic comma is no separator",
         "a\xE3\x80"
         "b",
         {"a\xE3\x80"
          "b"}},
        {"comma right after ideographic comma", "a、,b", {"a", "b"}},
    };
    for (const SplitCase& c : cases) {
        EXPECT_EQ(BadWordList::split(c.file_text), c.expected) << c.name;
        EXPECT_EQ(BadWordList::parse(c.file_text).entries(), c.expected) << c.name;
    }
}

TEST(BadWordListSplit, TrailingSeparatorNoLongerBlocksEveryText) {
    const BadWordList list = BadWordList::parse("fool,\nidiot,,");
    EXPECT_FALSE(list.contains_any("a friendly greeting"));
    EXPECT_FALSE(list.contains_any(""));
    EXPECT_TRUE(list.contains_any("you idiot"));
}

TEST(BadWordListSplit, WindowsLineEndsStillMatch) {
    const BadWordList list = BadWordList::parse("傻瓜\r\nfool\r\n");
    EXPECT_TRUE(list.contains_any("你这个傻瓜"));
    EXPECT_TRUE(list.contains_any("what a fool."));
    EXPECT_TRUE(list.equals_any("fool"));
    EXPECT_FALSE(list.equals_any("fool\r"));
}

// --- Matching -----------------------------------------------------------------------------

struct MatchCase {
    const char* name;
    Entries entries;
    std::string text;
    bool contains;
    bool equals;
};

TEST_P(BadWordListOnEachPath, AgreesWithThePlainSearch) {
    const MatchCase cases[] = {
        {"chinese inside a sentence", {"傻瓜", "笨蛋"}, "你是傻瓜吗", true, false},
        {"chinese whole text", {"傻瓜", "笨蛋"}, "笨蛋", true, true},
        {"chinese half a word", {"傻瓜", "笨蛋"}, "傻", false, false},
        {"chinese neighbours of a word", {"傻瓜"}, "傻子瓜子", false, false},
        {"ascii case differs", {"Bad"}, "this is bad", false, false},
        {"ascii case equal", {"Bad"}, "BadBoy", true, false},
        {"ascii whole entry", {"Bad"}, "Bad", true, true},
        {"ascii lower case of an entry", {"Bad"}, "bad", false, false},
        {"at the very start", {"end"}, "endless", true, false},
        {"at the very end", {"end"}, "the end", true, false},
        {"cut at the end", {"end"}, "the en", false, false},
        {"text shorter than every entry", {"abcdef", "ghijkl"}, "abc", false, false},
        {"empty text", {"abc"}, "", false, false},
        {"longer entry first, its prefix later", {"abcd", "abc"}, "xabcx", true, false},
        {"prefix first, longer entry later", {"abc", "abcd"}, "abcd", true, true},
        {"neither prefix nor longer entry", {"abc", "abcd"}, "abd", false, false},
        {"entry inside a longer entry", {"abcde", "bcd"}, "xbcdx", true, false},
        {"suffix entry", {"abcd", "cd"}, "xxcd", true, false},
        {"short entry found inside a longer one's start", {"b", "abc"}, "ab", true, false},
        {"she in ushers", {"he", "she", "hers"}, "ushers", true, false},
        {"no he she or hers", {"he", "she", "hers"}, "hxs sh", false, false},
        {"hers after a false start", {"she", "hers"}, "shhers", true, false},
        {"she and hers both miss", {"sher", "hers"}, "sheers", false, false},
        {"restart after a mismatch", {"aab"}, "aaab", true, false},
        {"restart deep in a chinese word", {"中国人民"}, "中国中国人民", true, false},
        {"chinese and ascii mixed entry", {"qq群"}, "加qq群吗", true, false},
        {"mixed entry, ascii part only", {"qq群"}, "加qq吗", false, false},
        {"bytes across two characters", {"\xAD\xE4"}, "中中", true, false},
        {"lead byte of another character", {"中"}, "丸丫", false, false},
        {"equal only as a whole", {"abc"}, "abcd", true, false},
        {"one-byte word, one-byte text", {"q", "xyz"}, "q", true, true},
        {"one-byte word, other one-byte text", {"q", "xyz"}, "r", false, false},
        {"one-byte word second of two", {"q", "xyz"}, "rq", true, false},
        {"one-byte word third of three", {"q", "xyz"}, "rsq", true, false},
        {"two-byte word, two-byte text", {"qr", "xyz"}, "qr", true, true},
        {"two-byte word reversed", {"qr", "xyz"}, "rq", false, false},
        {"two-byte word ends a three-byte text", {"qr", "xyz"}, "sqr", true, false},
        {"two-byte word starts a three-byte text", {"qr", "xyz"}, "qrs", true, false},
        {"three-byte word alone", {"qrs", "wxyz"}, "qrs", true, true},
        {"three-byte word cut short", {"qrs", "wxyz"}, "qr", false, false},
        {"one-byte word inside a longer one", {"wxyz", "y"}, "wxy", true, false},
        {"deep word after a false start", {"abcdefgh", "cdefx"}, "abcdefx", true, false},
        {"deep word, its suffix word", {"abcdefgh", "efg"}, "abcdefg", true, false},
        {"deep word missed by one", {"abcdefgh", "defgz"}, "abcdefgy", false, false},
    };
    for (const MatchCase& c : cases) {
        ASSERT_EQ(naive_contains(c.entries, c.text), c.contains) << c.name;  // the table itself
        ASSERT_EQ(naive_equals(c.entries, c.text), c.equals) << c.name;
        const BadWordList list(c.entries);
        EXPECT_EQ(list.contains_any(c.text), c.contains) << c.name;
        EXPECT_EQ(list.equals_any(c.text), c.equals) << c.name;
    }
}

TEST(BadWordListMatch, EmptyListBlocksNothing) {
    const BadWordList list;
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(list.contains_any("anything at all"));
    EXPECT_FALSE(list.contains_any(""));
    EXPECT_FALSE(list.equals_any(""));
    EXPECT_FALSE(BadWordList::parse("\n,、\r\n").contains_any("anything"));
}

TEST(BadWordListMatch, GivenEmptyEntryIsInsideEveryText) {
    // Only a list built from raw entries can hold one; the plain search finds it everywhere.
    const BadWordList list(Entries{"x", ""});
    EXPECT_TRUE(list.contains_any("abc"));
    EXPECT_TRUE(list.contains_any(""));
    EXPECT_TRUE(list.equals_any(""));
    EXPECT_FALSE(list.equals_any("abc"));
}

// Long texts are scanned in sections that double in size, each cut into overlapping pieces that
// are walked side by side; a word must be found wherever it sits, on a seam between pieces or
// sections included.
TEST_P(BadWordListOnEachPath, FindsAWordAtEveryPositionOfALongText) {
    const std::string longest = "中丸丫中丸丫";  // the longest entry sets how far pieces overlap
    const BadWordList list(Entries{"xyz", longest});
    // One piece, the shortest texts cut into pieces, one section of several pieces, two sections.
    for (std::size_t length : {std::size_t{100}, std::size_t{511}, std::size_t{512}, std::size_t{777},
                               std::size_t{4200}, std::size_t{7000}}) {
        std::string base(length, 'a');
        for (std::size_t i = 0; i < length; i += 3) {
            base[i] = 'b';
        }
        ASSERT_FALSE(list.contains_any(base));
        for (const std::string& word : {std::string("xyz"), longest}) {
            for (std::size_t at = 0; at + word.size() <= length; ++at) {
                std::string text = base;
                text.replace(at, word.size(), word);
                ASSERT_TRUE(list.contains_any(text)) << "length " << length << " at " << at;
                // One byte short of the word is no match.
                text[at + word.size() - 1] = 'a';
                ASSERT_FALSE(list.contains_any(text)) << "length " << length << " at " << at;
            }
        }
    }
}

// --- Against the plain search on random lists ----------------------------------------------

using Rng = wf_test::SampleRandom;

// Three ASCII letters and four ideographs that share their first two UTF-8 bytes (E4 B8 ..),
// so partial and overlapping byte sequences come up all the time.
const std::vector<std::string> kSymbols = {"a", "b", "c", "中", "丸", "丫", "丹"};

std::string random_string(Rng& rng, std::size_t symbols, std::size_t alphabet) {
    std::string s;
    for (std::size_t i = 0; i < symbols; ++i) {
        s += kSymbols[rng.below(alphabet)];
    }
    return s;
}

Entries random_entries(Rng& rng, std::size_t count, std::size_t max_symbols) {
    Entries entries;
    for (std::size_t i = 0; i < count; ++i) {
        std::string e = random_string(rng, rng.between(1, max_symbols), kSymbols.size());
        if (rng.below(5) == 0) {
            // A byte slice that may cut a character: matching is on bytes, not characters.
            const std::size_t from = rng.below(e.size());
            e = e.substr(from, rng.between(1, e.size() - from));
        }
        entries.push_back(std::move(e));
    }
    return entries;
}

TEST_P(BadWordListOnEachPath, ShortTextsAgreeWithThePlainSearch) {
    Rng rng(0x5EED0001);
    for (int list_case = 0; list_case < 3000; ++list_case) {
        const Entries entries = random_entries(rng, rng.between(1, 8), 4);
        const BadWordList list(entries);
        for (int text_case = 0; text_case < 10; ++text_case) {
            // Some texts are entries themselves, so whole-entry equality is hit too.
            const std::string text = rng.below(8) == 0 ? entries[rng.below(entries.size())]
                                                       : random_string(rng, rng.below(12), kSymbols.size());
            ASSERT_EQ(list.contains_any(text), naive_contains(entries, text))
                << "list case " << list_case << " text case " << text_case;
            ASSERT_EQ(list.equals_any(text), naive_equals(entries, text))
                << "list case " << list_case << " text case " << text_case;
        }
    }
}

TEST_P(BadWordListOnEachPath, LongTextsAgreeWithThePlainSearch) {
    Rng rng(0x5EED0002);
    int hits = 0;
    for (int list_case = 0; list_case < 200; ++list_case) {
        // Every entry holds the last symbol, which the text only gets where a word is planted;
        // otherwise a long random text would almost always hold some entry.
        Entries entries = random_entries(rng, rng.between(1, 8), 5);
        for (std::string& e : entries) {
            e.insert(rng.below(e.size() + 1), kSymbols.back());
        }
        const BadWordList list(entries);
        std::string text = random_string(rng, rng.between(50, 3000), kSymbols.size() - 1);
        const std::size_t planted = rng.below(3);
        for (std::size_t i = 0; i < planted; ++i) {
            const std::string& word = entries[rng.below(entries.size())];
            // Sometimes only part of the word, so near misses show up too.
            const std::string piece = rng.below(2) == 0 ? word : word.substr(0, rng.between(1, word.size()));
            text.insert(rng.below(text.size() + 1), piece);
        }
        const bool expected = naive_contains(entries, text);
        hits += expected ? 1 : 0;
        ASSERT_EQ(list.contains_any(text), expected) << "list case " << list_case;
    }
    // Both answers must have come up often enough for the comparison to mean something.
    EXPECT_GT(hits, 40);
    EXPECT_LT(hits, 160);
}

TEST_P(BadWordListOnEachPath, ArbitraryBytesAgreeWithThePlainSearch) {
    Rng rng(0x5EED0003);
    for (int list_case = 0; list_case < 300; ++list_case) {
        Entries entries;
        const std::size_t count = rng.between(1, 200);
        for (std::size_t i = 0; i < count; ++i) {
            std::string e(rng.between(1, 3), '\0');
            for (char& ch : e) {
                ch = static_cast<char>(rng.below(256));
            }
            entries.push_back(std::move(e));
        }
        if (list_case % 10 == 0) {
            // One entry that uses every byte value, so no byte falls outside the list's alphabet.
            std::string every(256, '\0');
            for (int b = 0; b < 256; ++b) {
                every[static_cast<std::size_t>(b)] = static_cast<char>(b);
            }
            entries.push_back(every);
        }
        const BadWordList list(entries);
        for (int text_case = 0; text_case < 20; ++text_case) {
            std::string text(rng.below(40), '\0');
            for (char& ch : text) {
                ch = static_cast<char>(rng.below(256));
            }
            ASSERT_EQ(list.contains_any(text), naive_contains(entries, text)) << "list case " << list_case;
        }
    }
}

// --- The automaton's layout: deep states, nested words, single bytes, large lists ------------

// A stem and words grown from it at either end, or cut from its start: the states far from the
// start take over the moves of their suffix links, and those are where the table keeps the moves
// of its own.
Entries nested_words(Rng& rng, const Entries& stems, std::size_t count, std::size_t alphabet) {
    Entries words;
    for (std::size_t i = 0; i < count; ++i) {
        std::string w = stems[rng.below(stems.size())];
        switch (rng.below(4)) {
            case 0: w = w.substr(0, rng.between(1, w.size())); break;
            case 1: w += random_string(rng, rng.between(1, 6), alphabet); break;
            case 2: w = random_string(rng, rng.between(1, 4), alphabet) + w; break;
            default: break;
        }
        words.push_back(std::move(w));
    }
    return words;
}

// Pieces cut from `sources`, so that a text runs deep into the trie and falls out of it again.
std::string text_of_pieces(Rng& rng, const Entries& sources, std::size_t pieces) {
    std::string text;
    for (std::size_t i = 0; i < pieces; ++i) {
        const std::string& from = sources[rng.below(sources.size())];
        const std::size_t at = rng.below(from.size());
        text += from.substr(at, rng.between(1, from.size() - at));
    }
    return text;
}

TEST_P(BadWordListOnEachPath, DeepAndNestedWordsAgreeWithThePlainSearch) {
    Rng rng(0x5EED0004);
    int hits = 0;
    int texts = 0;
    for (int list_case = 0; list_case < 400; ++list_case) {
        Entries stems;
        for (std::size_t i = rng.between(1, 4); i > 0; --i) {
            stems.push_back(random_string(rng, rng.between(3, 14), 3));
        }
        const Entries entries = nested_words(rng, stems, rng.between(1, 12), 4);
        const BadWordList list(entries);
        Entries sources = stems;
        sources.insert(sources.end(), entries.begin(), entries.end());
        for (int text_case = 0; text_case < 10; ++text_case) {
            const std::string text = text_of_pieces(rng, sources, rng.below(10));
            const bool expected = naive_contains(entries, text);
            hits += expected ? 1 : 0;
            ++texts;
            ASSERT_EQ(list.contains_any(text), expected) << "list case " << list_case << " text case " << text_case;
        }
    }
    EXPECT_GT(hits, texts / 5);
    EXPECT_LT(hits, texts * 4 / 5);
}

// The same kind of words in texts long enough to be walked as several pieces: every word holds a
// symbol that the text only gets where a word, or most of one, is planted.
TEST_P(BadWordListOnEachPath, DeepWordsInLongTextsAgreeWithThePlainSearch) {
    Rng rng(0x5EED0005);
    int hits = 0;
    const int cases = 120;
    for (int list_case = 0; list_case < cases; ++list_case) {
        Entries stems;
        for (std::size_t i = rng.between(1, 4); i > 0; --i) {
            stems.push_back(random_string(rng, rng.between(3, 14), 3));
        }
        Entries entries = nested_words(rng, stems, rng.between(1, 10), 3);
        for (std::string& e : entries) {
            e.insert(rng.below(e.size() + 1), kSymbols.back());
        }
        const BadWordList list(entries);
        std::string text = text_of_pieces(rng, stems, rng.between(60, 1200));
        for (std::size_t planted = rng.below(3); planted > 0; --planted) {
            const std::string& word = entries[rng.below(entries.size())];
            const std::string piece = rng.below(2) == 0 ? word : word.substr(0, rng.between(1, word.size()));
            text.insert(rng.below(text.size() + 1), piece);
        }
        const bool expected = naive_contains(entries, text);
        hits += expected ? 1 : 0;
        ASSERT_EQ(list.contains_any(text), expected) << "list case " << list_case << ", " << text.size() << " bytes";
    }
    EXPECT_GT(hits, cases / 5);
    EXPECT_LT(hits, cases * 4 / 5);
}

// Single-byte words, among them bytes that only occur inside the ideographs' UTF-8 forms.
TEST_P(BadWordListOnEachPath, SingleByteWordsAgreeWithThePlainSearch) {
    Rng rng(0x5EED0006);
    const std::string bytes = "abcz\xE4\xB8\xAD\xB9";  // z is in no text; the others are in many
    for (int list_case = 0; list_case < 600; ++list_case) {
        Entries entries = random_entries(rng, rng.between(0, 5), 4);
        for (std::size_t i = rng.between(1, 3); i > 0; --i) {
            entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(rng.below(entries.size() + 1)),
                           std::string(1, bytes[rng.below(bytes.size())]));
        }
        const BadWordList list(entries);
        for (int text_case = 0; text_case < 10; ++text_case) {
            const std::string text = random_string(rng, rng.below(6), kSymbols.size());
            ASSERT_EQ(list.contains_any(text), naive_contains(entries, text)) << "list case " << list_case;
            ASSERT_EQ(list.equals_any(text), naive_equals(entries, text)) << "list case " << list_case;
        }
    }
}

// --- Short lists: the first-bytes filter ---------------------------------------------------

// The text in a heap block of exactly its size, so that a read past its end is caught by the
// address sanitizer where the tests run under it.
class ExactText {
public:
    explicit ExactText(std::string_view text)
        : m_bytes(new char[std::max<std::size_t>(1, text.size())]), m_size(text.size()) {
        std::copy(text.begin(), text.end(), m_bytes.get());
    }
    std::string_view view() const { return {m_bytes.get(), m_size}; }

private:
    std::unique_ptr<char[]> m_bytes;
    std::size_t m_size;
};

// A short list is scanned a block of positions at a time, reading as many bytes of each position
// as its shortest word has, up to three. A word must be found at every position of every text
// length up to a few blocks, block edges and the last bytes of the text included; the word cut
// short by its last byte must not be.
TEST_P(BadWordListOnEachPath, FindsAWordAtEveryPositionOfEveryShortText) {
    const Entries lists[] = {{"q"}, {"qr", "xyz"}, {"中丸丫", "abcd"}, {"bcd", "中丸丫中丸丫中"}};
    for (const Entries& entries : lists) {
        const BadWordList list(entries);
        ASSERT_EQ(list.automaton_size().parts, 0u);  // the filter's path, not the automaton's
        for (std::size_t length = 0; length <= 300; ++length) {
            const std::string base(length, 'a');  // 'a' is in no word
            ASSERT_FALSE(list.contains_any(ExactText(base).view())) << "length " << length;
            for (const std::string& word : entries) {
                for (std::size_t at = 0; at + word.size() <= length; ++at) {
                    std::string text = base;
                    text.replace(at, word.size(), word);
                    ASSERT_TRUE(list.contains_any(ExactText(text).view())) << word << " at " << at << " of " << length;
                    text[at + word.size() - 1] = 'a';
                    ASSERT_EQ(list.contains_any(ExactText(text).view()), naive_contains(entries, text))
                        << word << " cut at " << at << " of " << length;
                }
            }
        }
    }
}

// The vector filter may tell bytes apart by their low seven bits only; a text whose bytes differ
// from a word's only in the top bit lets positions through, and the comparison must turn them down.
TEST_P(BadWordListOnEachPath, BytesThatDifferOnlyInTheTopBitDoNotMatch) {
    const Entries entries = {"中丸丫", "bad", std::string("\x01\x7F\xFF\x80", 4)};
    const BadWordList list(entries);
    for (const std::string& word : entries) {
        for (std::size_t flipped = 0; flipped <= word.size(); ++flipped) {
            // One byte flipped, or (flipped == size) all of them.
            std::string twin = word;
            for (std::size_t i = 0; i < word.size(); ++i) {
                if (flipped == word.size() || i == flipped) {
                    twin[i] = static_cast<char>(twin[i] ^ 0x80);
                }
            }
            for (std::size_t pad : {std::size_t{0}, std::size_t{5}, std::size_t{70}, std::size_t{200}}) {
                const std::string text = std::string(pad, ' ') + twin + std::string(pad, ' ');
                ASSERT_EQ(list.contains_any(ExactText(text).view()), naive_contains(entries, text))
                    << word << " flipped at " << flipped << " padded " << pad;
                ASSERT_TRUE(list.contains_any(text + word));
            }
        }
    }
}

// Up to 32 words share eight groups, several to a group, and a position that passes for a group is
// compared with each of its words.
TEST_P(BadWordListOnEachPath, ListsOfSeveralWordsToAGroupAgreeWithThePlainSearch) {
    Rng rng(0x5EED0009);
    int hits = 0;
    int texts = 0;
    for (int list_case = 0; list_case < 300; ++list_case) {
        Entries entries = random_entries(rng, rng.between(9, 32), 5);
        for (std::string& e : entries) {
            e.insert(rng.below(e.size() + 1), kSymbols.back());  // as in the long texts above
        }
        const BadWordList list(entries);
        ASSERT_EQ(list.automaton_size().parts, 0u);
        for (int text_case = 0; text_case < 6; ++text_case) {
            std::string text = random_string(rng, rng.below(text_case < 3 ? 40 : 400), kSymbols.size() - 1);
            for (std::size_t planted = rng.below(3); planted > 0; --planted) {
                const std::string& word = entries[rng.below(entries.size())];
                const std::string piece = rng.below(2) == 0 ? word : word.substr(0, rng.between(1, word.size()));
                text.insert(rng.below(text.size() + 1), piece);
            }
            const bool expected = naive_contains(entries, text);
            hits += expected ? 1 : 0;
            ++texts;
            ASSERT_EQ(list.contains_any(ExactText(text).view()), expected)
                << "list case " << list_case << " text case " << text_case;
        }
    }
    EXPECT_GT(hits, texts / 5);
    EXPECT_LT(hits, texts * 4 / 5);
}

// On the portable path; the avx512 one gives a longer list of such words the hashed-window filter
// (TheWindowFilterTakesListsOfWordsOfThreeBytesAndMore).
TEST(BadWordListMatch, ShortListsTakeTheFilterAndLongerOnesTheAutomaton) {
    const channel_ads::ForcedScanPath path(ScanPath::portable);
    Entries words;
    for (int i = 0; i < 33; ++i) {
        words.push_back("word-" + std::to_string(i) + "-");
    }
    const BadWordList short_list(Entries(words.begin(), words.begin() + 32));
    EXPECT_EQ(short_list.automaton_size().parts, 0u);
    EXPECT_LT(short_list.automaton_size().table_bytes, 8u << 10);
    const BadWordList long_list(words);
    EXPECT_EQ(long_list.automaton_size().parts, 1u);
    for (const BadWordList* list : {&short_list, &long_list}) {
        EXPECT_TRUE(list->contains_any("a word-31- here"));
        EXPECT_FALSE(list->contains_any("a word-3 here"));
    }
    EXPECT_TRUE(long_list.contains_any("word-32-"));
    EXPECT_FALSE(short_list.contains_any("word-32-"));
}

// True when some word of `words` (given as a set) is a substring of the text: every substring of
// a word's length is looked up, which needs no scan of the whole list per text.
bool contains_by_substrings(const std::unordered_set<std::string_view>& words, std::size_t min_length,
                            std::size_t max_length, std::string_view text) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        for (std::size_t length = min_length; length <= max_length && at + length <= text.size(); ++length) {
            if (words.count(text.substr(at, length)) != 0) {
                return true;
            }
        }
    }
    return false;
}

// Skewed towards the first symbols, as characters are in real text, so that words share starts
// and ends and the walk goes deep.
std::string skewed_string(Rng& rng, std::size_t symbols, const Entries& alphabet) {
    std::string s;
    for (std::size_t i = 0; i < symbols; ++i) {
        const std::size_t a = rng.below(alphabet.size());
        s += alphabet[std::min(a, rng.below(alphabet.size()))];
    }
    return s;
}

// --- Lists of a few dozen to a few thousand words ------------------------------------------
//
// On the avx512 path these also get a filter over hashed windows of three bytes (words of three
// and four bytes) and five bytes (longer words); it must let through every position where a word
// starts, and the look-up behind it must turn down the rest. Other paths scan them with the
// automaton and must give the same answers.

// Words of three to twelve bytes, some of whole characters and some of cut ones, over an alphabet
// small enough that keys are shared and texts are full of near misses.
Entries window_list(Rng& rng, std::size_t count) {
    Entries entries;
    std::unordered_set<std::string> unique;
    while (entries.size() < count) {
        std::string e = random_string(rng, rng.between(1, 5), kSymbols.size());
        if (rng.below(4) == 0) {
            const std::size_t from = rng.below(e.size());
            e = e.substr(from);
        }
        if (e.size() >= 3 && e.size() <= 12 && unique.insert(e).second) {
            entries.push_back(std::move(e));
        }
    }
    return entries;
}

// Whether lists built on this path take the hashed-window filter.
bool takes_window_filter() { return channel_ads::current_scan_path() == ScanPath::avx512; }

TEST_P(BadWordListOnEachPath, ListsOfHundredsOfWordsAgreeWithThePlainSearch) {
    Rng rng(0x5EED000A);
    Entries alphabet;
    for (char c = 'a'; c <= 'p'; ++c) {
        alphabet.emplace_back(1, c);
    }
    for (const char* ideograph :
         {"中", "丸", "丫", "丹", "主", "丽", "举", "乃", "久", "么", "义", "之", "乌", "乍", "乎", "乏"}) {
        alphabet.emplace_back(ideograph);
    }
    int hits = 0;
    int texts = 0;
    int filtered = 0;
    for (int list_case = 0; list_case < 40; ++list_case) {
        // Some lists only of short words or only of long ones, so either kind of window may be
        // missing.
        const std::size_t count = rng.between(33, list_case % 4 == 0 ? 1500 : 300);
        Entries entries;
        std::unordered_set<std::string> unique;
        while (entries.size() < count) {
            std::string e = skewed_string(rng, rng.between(2, 6), alphabet);
            if (rng.below(5) == 0) {
                e = e.substr(rng.below(e.size()));  // may start inside a character
            }
            const bool fits = list_case % 5 == 1   ? e.size() >= 3 && e.size() < 5
                              : list_case % 5 == 2 ? e.size() >= 5
                                                   : e.size() >= 3;
            if (fits && unique.insert(e).second) {
                entries.push_back(std::move(e));
            }
        }
        const BadWordList list(entries);
        filtered += list.automaton_size().window_filter_bytes != 0 ? 1 : 0;
        if (!takes_window_filter()) {
            ASSERT_EQ(list.automaton_size().window_filter_bytes, 0u);
        }
        for (int text_case = 0; text_case < 12; ++text_case) {
            const std::size_t pieces = text_case < 4 ? rng.below(8) : text_case < 10 ? rng.below(80) : 700;
            std::string text;
            for (std::size_t i = 0; i < pieces; ++i) {
                // Proper pieces of words, which sometimes make a word where they meet, mostly
                // kept apart by a byte that no word has.
                const std::string& w = entries[rng.below(entries.size())];
                const std::size_t at = rng.below(w.size() - 1);
                text += w.substr(at, rng.between(1, w.size() - at - 1));
                if (rng.below(4) != 0) {
                    text += '|';
                }
            }
            if (text_case % 3 == 0) {
                text.insert(rng.below(text.size() + 1), entries[rng.below(entries.size())]);
            }
            const bool expected = naive_contains(entries, text);
            hits += expected ? 1 : 0;
            ++texts;
            ASSERT_EQ(list.contains_any(ExactText(text).view()), expected)
                << "list case " << list_case << " text case " << text_case << ", " << text.size() << " bytes";
        }
    }
    EXPECT_GT(hits, texts / 5);
    EXPECT_LT(hits, texts * 4 / 5);
    if (takes_window_filter()) {
        EXPECT_GT(filtered, 30);  // most lists here are small enough for the filter
    }
}

// The filter reads 64 positions a block and five bytes from each, the last block from a copy that
// stops at the text's end; short texts read the tables where they are used, longer ones load them
// first. Words of each length the two kinds of window take, at every position of texts across
// those edges.
TEST_P(BadWordListOnEachPath, HundredsOfWordsAreFoundAtEveryPosition) {
    Rng rng(0x5EED000B);
    Entries entries = window_list(rng, 200);
    const Entries probes = {"xyz", "wxyz", "vwxyz", "中丸丫中丸丫中", "zzz中"};
    entries.insert(entries.end(), probes.begin(), probes.end());
    const BadWordList list(entries);
    if (takes_window_filter()) {
        ASSERT_NE(list.automaton_size().window_filter_bytes, 0u);
    }
    for (std::size_t length : {3, 4, 5, 6, 63, 64, 65, 67, 68, 69, 70, 127, 128, 133, 511, 512, 517, 700}) {
        const std::string base(length, 'q');  // 'q' is in no word
        ASSERT_FALSE(list.contains_any(ExactText(base).view()));
        for (const std::string& word : probes) {
            for (std::size_t at = 0; at + word.size() <= length; ++at) {
                std::string text = base;
                text.replace(at, word.size(), word);
                ASSERT_TRUE(list.contains_any(ExactText(text).view())) << word << " at " << at << " of " << length;
                // Its last byte changed, or its first: a near miss.
                text[at + word.size() - 1] = 'q';
                ASSERT_EQ(list.contains_any(ExactText(text).view()), naive_contains(entries, text))
                    << word << " cut at " << at << " of " << length;
                text.replace(at, word.size(), word);
                text[at] = 'q';
                ASSERT_EQ(list.contains_any(ExactText(text).view()), naive_contains(entries, text))
                    << word << " without its first byte at " << at << " of " << length;
            }
        }
    }
}

TEST(BadWordListMatch, TheWindowFilterTakesListsOfWordsOfThreeBytesAndMore) {
    if (!channel_ads::scan_path_supported(ScanPath::avx512)) {
        GTEST_SKIP() << "no avx512 path here";
    }
    const channel_ads::ForcedScanPath path(ScanPath::avx512);
    Rng rng(0x5EED000C);
    Entries words = window_list(rng, 500);
    const BadWordList filtered(words);
    EXPECT_NE(filtered.automaton_size().window_filter_bytes, 0u);
    EXPECT_EQ(filtered.automaton_size().parts, 0u);  // no automaton besides
    EXPECT_GE(filtered.automaton_size().table_bytes, filtered.automaton_size().window_filter_bytes);
    EXPECT_LT(filtered.automaton_size().table_bytes, 64u << 10);
    // A two-byte word: the list takes the automaton.
    words.push_back("zz");
    const BadWordList with_short_word(words);
    EXPECT_EQ(with_short_word.automaton_size().window_filter_bytes, 0u);
    EXPECT_EQ(with_short_word.automaton_size().parts, 1u);
    EXPECT_TRUE(with_short_word.contains_any("a zz b"));
    // Too many words for the tables to keep positions apart: the automaton, too.
    words.pop_back();
    while (words.size() < 20000) {
        words.push_back("w" + std::to_string(words.size() * 7919));
    }
    const BadWordList crowded(words);
    EXPECT_EQ(crowded.automaton_size().window_filter_bytes, 0u);
    EXPECT_EQ(crowded.automaton_size().parts, 1u);
}

TEST(BadWordListProperty, A200000WordListAgreesWithASubstringSearch) {
    Rng rng(0x5EED0007);
    Entries alphabet;
    for (char c = 'a'; c <= 't'; ++c) {
        alphabet.emplace_back(1, c);
    }
    for (const char* ideograph : {"中", "丸", "丫", "丹", "主", "丽", "举", "乃", "久", "么",
                                  "义", "之", "乌", "乍", "乎", "乏", "乐", "乒", "乓", "乔"}) {
        alphabet.emplace_back(ideograph);
    }
    Entries words;
    std::unordered_set<std::string> unique;
    while (words.size() < 200000) {
        std::string w = skewed_string(rng, rng.between(6, 10), alphabet);
        if (unique.insert(w).second) {
            words.push_back(std::move(w));
        }
    }
    const BadWordList list(words);
    std::unordered_set<std::string_view> set(words.begin(), words.end());
    std::size_t min_length = SIZE_MAX;
    std::size_t max_length = 0;
    for (const std::string& w : words) {
        min_length = std::min(min_length, w.size());
        max_length = std::max(max_length, w.size());
    }
    int hits = 0;
    const int cases = 300;
    for (int text_case = 0; text_case < cases; ++text_case) {
        // Proper pieces of words, which rarely make a word; half the texts get a whole one, and
        // a few are long enough for several sections.
        std::string text;
        const std::size_t pieces = text_case % 100 == 0 ? 1000 : rng.below(12);
        for (std::size_t i = 0; i < pieces; ++i) {
            const std::string& w = words[rng.below(words.size())];
            const std::size_t at = rng.below(w.size() - 1);
            text += w.substr(at, rng.between(1, w.size() - at - 1));
        }
        if (text_case % 2 == 1) {
            text.insert(rng.below(text.size() + 1), words[rng.below(words.size())]);
        }
        const bool expected = contains_by_substrings(set, min_length, max_length, text);
        hits += expected ? 1 : 0;
        ASSERT_EQ(list.contains_any(text), expected) << "text case " << text_case << ", " << text.size() << " bytes";
    }
    EXPECT_GT(hits, cases / 3);
    EXPECT_LT(hits, cases * 4 / 5);
}

// --- Limits --------------------------------------------------------------------------------

// Forty thousand three-byte words with as many different first two bytes, and every byte value
// among their first bytes: the rows of their automaton would need more room than its table can
// address, so the list is split and gets an automaton per part; the answers stay exact.
TEST(BadWordListLimits, AListTooLargeForOneAutomatonIsSplit) {
    Entries words;
    for (std::uint32_t i = 0; i < 40000; ++i) {
        words.push_back(
            {static_cast<char>(i & 0xFF), static_cast<char>(i >> 8), static_cast<char>((i * 131 + 7) & 0xFF)});
    }
    const BadWordList list(words);
    EXPECT_GE(list.automaton_size().parts, 2u);
    const std::unordered_set<std::string_view> set(words.begin(), words.end());
    Rng rng(0x5EED0008);
    int hits = 0;
    for (int text_case = 0; text_case < 300; ++text_case) {
        std::string text(text_case % 50 == 0 ? 3000 : rng.below(60), '\0');
        for (char& ch : text) {
            ch = static_cast<char>(rng.below(256));
        }
        const bool expected = contains_by_substrings(set, 3, 3, text);
        hits += expected ? 1 : 0;
        ASSERT_EQ(list.contains_any(text), expected) << "text case " << text_case;
        const std::string& word = words[rng.below(words.size())];
        ASSERT_TRUE(list.equals_any(word));
        ASSERT_TRUE(list.contains_any(text + word));
    }
    EXPECT_GT(hits, 10);
}

}  // namespace
