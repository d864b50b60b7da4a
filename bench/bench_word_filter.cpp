// Speed of the blocked-word test (BadWordList::contains_any) on a 20,000-word list of mixed
// Chinese and ASCII words against a 1 MB mixed text that holds no blocked word, beside the plain
// per-entry search and, when available, the vectorscan literal matcher; plus the build time.

#include "channel_ads/bad_word_list.h"
#include "sample_random.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#if WF_HAVE_VECTORSCAN
#include <hs/hs.h>
#endif

namespace {

using channel_ads::BadWordList;

constexpr std::size_t kWordCount = 20000;
constexpr std::size_t kTextBytes = std::size_t{1} << 20;
// The plain search is thousands of times slower; it gets a slice of the text.
constexpr std::size_t kNaiveTextBytes = std::size_t{16} << 10;

using Rng = wf_test::SampleRandom;

void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Letters in rough English frequency order, so common letters dominate as they do in text.
constexpr std::string_view kLetters = "etaoinshrdlcumwfgypbvkjxqz";

struct Corpus {
    std::vector<char32_t> hanzi;  // a pool of common-use CJK ideographs
    std::vector<std::string> words;
    std::string text;
    BadWordList list;

    Corpus() {
        Rng rng(20240611);
        std::unordered_set<char32_t> seen;
        while (hanzi.size() < 3500) {
            const char32_t cp = static_cast<char32_t>(0x4E00 + rng.below(0x9FA5 - 0x4E00 + 1));
            if (seen.insert(cp).second) {
                hanzi.push_back(cp);
            }
        }

        std::unordered_set<std::string> unique;
        while (words.size() < kWordCount) {
            std::string w;
            const std::size_t kind = rng.below(10);
            if (kind < 5) {
                add_hanzi(w, rng, rng.between(2, 6));
            } else if (kind < 9) {
                add_letters(w, rng, rng.between(3, 6));
            } else {
                add_letters(w, rng, rng.between(2, 3));
                add_hanzi(w, rng, rng.between(1, 2));
            }
            if (unique.insert(w).second) {
                words.push_back(std::move(w));
            }
        }
        list = BadWordList(words);

        // Tokens of the same characters, kept only if they hold no blocked word; every
        // separator is a byte no word has, so no word can span two tokens.
        static constexpr std::string_view kSeparators[] = {
            " ", " ", " ", "\xEF\xBC\x8C", "\xE3\x80\x82", ", ", ". ", "\xEF\xBC\x81", "\n", " 2024 "};
        text.reserve(kTextBytes + 64);
        std::string token;
        while (text.size() < kTextBytes) {
            do {
                token.clear();
                const std::size_t kind = rng.below(10);
                if (kind < 6) {
                    add_hanzi(token, rng, rng.between(2, 8));
                } else {
                    add_letters(token, rng, rng.between(2, 8));
                }
            } while (list.contains_any(token));
            text += token;
            text += kSeparators[rng.below(std::size(kSeparators))];
        }
        if (list.contains_any(text)) {
            std::fprintf(stderr, "corpus text holds a blocked word\n");
            std::abort();
        }
    }

    void add_hanzi(std::string& out, Rng& rng, std::size_t count) const {
        for (std::size_t i = 0; i < count; ++i) {
            append_utf8(out, hanzi[rng.skewed(hanzi.size())]);
        }
    }
    static void add_letters(std::string& out, Rng& rng, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            out += kLetters[rng.skewed(kLetters.size())];
        }
    }
};

const Corpus& corpus() {
    static const Corpus c;
    return c;
}

void BM_HaveBadWord_automaton(benchmark::State& state) {
    const Corpus& c = corpus();
    const std::string_view text = std::string_view(c.text).substr(0, static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        bool hit = c.list.contains_any(text);
        benchmark::DoNotOptimize(hit);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["table_MB"] = static_cast<double>(c.list.automaton_size().table_bytes) / (1 << 20);
}
BENCHMARK(BM_HaveBadWord_automaton)->Arg(kTextBytes)->Arg(kNaiveTextBytes)->Arg(64);

void BM_HaveBadWord_naive(benchmark::State& state) {
    const Corpus& c = corpus();
    const std::string_view text = std::string_view(c.text).substr(0, kNaiveTextBytes);
    for (auto _ : state) {
        bool hit = false;
        for (const std::string& w : c.list.entries()) {
            if (text.find(w) != std::string_view::npos) {
                hit = true;
                break;
            }
        }
        benchmark::DoNotOptimize(hit);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_HaveBadWord_naive)->Unit(benchmark::kMillisecond);

#if WF_HAVE_VECTORSCAN
struct Vectorscan {
    hs_database_t* db = nullptr;
    hs_scratch_t* scratch = nullptr;

    explicit Vectorscan(const std::vector<std::string>& words) {
        std::vector<const char*> patterns;
        std::vector<std::size_t> lengths;
        std::vector<unsigned> flags(words.size(), HS_FLAG_SINGLEMATCH);
        std::vector<unsigned> ids(words.size());
        for (std::size_t i = 0; i < words.size(); ++i) {
            patterns.push_back(words[i].data());
            lengths.push_back(words[i].size());
            ids[i] = static_cast<unsigned>(i);
        }
        hs_compile_error_t* error = nullptr;
        if (hs_compile_lit_multi(patterns.data(), flags.data(), ids.data(), lengths.data(),
                                 static_cast<unsigned>(words.size()), HS_MODE_BLOCK, nullptr, &db,
                                 &error) != HS_SUCCESS) {
            std::fprintf(stderr, "vectorscan compile failed: %s\n", error->message);
            std::abort();
        }
        if (hs_alloc_scratch(db, &scratch) != HS_SUCCESS) {
            std::fprintf(stderr, "vectorscan scratch failed\n");
            std::abort();
        }
    }
    ~Vectorscan() {
        hs_free_scratch(scratch);
        hs_free_database(db);
    }

    bool contains_any(std::string_view text) const {
        auto stop = [](unsigned, unsigned long long, unsigned long long, unsigned, void*) -> int { return 1; };
        return hs_scan(db, text.data(), static_cast<unsigned>(text.size()), 0, scratch, stop, nullptr) ==
               HS_SCAN_TERMINATED;
    }
};

void BM_HaveBadWord_vectorscan(benchmark::State& state) {
    const Corpus& c = corpus();
    static const Vectorscan vs(c.words);
    const std::string_view text = std::string_view(c.text).substr(0, static_cast<std::size_t>(state.range(0)));
    if (vs.contains_any(text)) {
        state.SkipWithError("vectorscan found a blocked word the automaton did not");
        return;
    }
    for (auto _ : state) {
        bool hit = vs.contains_any(text);
        benchmark::DoNotOptimize(hit);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_HaveBadWord_vectorscan)->Arg(kTextBytes)->Arg(kNaiveTextBytes)->Arg(64);
#endif

void BM_BuildAutomaton(benchmark::State& state) {
    const Corpus& c = corpus();
    for (auto _ : state) {
        BadWordList list(c.words);
        benchmark::DoNotOptimize(list);
    }
    const BadWordList::AutomatonSize size = c.list.automaton_size();
    state.counters["states"] = static_cast<double>(size.states);
    state.counters["classes"] = static_cast<double>(size.byte_classes);
    state.counters["table_MB"] = static_cast<double>(size.table_bytes) / (1 << 20);
}
BENCHMARK(BM_BuildAutomaton)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
