// The blocked-word test (BadWordList::contains_any) beside the vectorscan literal matcher, on the
// game's own list (assets/Resources/BadWord.txt) and on lists of 1,000, 20,000 and 200,000 mixed
// Chinese and ASCII words, each list with inputs of its own made from the same characters:
// - a 1 MB text that holds no blocked word, and its first 16 KB;
// - 1,000 distinct chat lines of 16 to 64 bytes, half of them holding a word somewhere, scanned
//   one after the other as a chat would; and 100,000 such lines, too many for the processor to
//   learn which way each step of a scan goes, as it partly can over 1,000 lines scanned again
//   and again (the 16 KB text gives it the same chance);
// - the 1 MB text with a word planted right after its first kilobyte;
// - the build, repeated in one process, and the first build in a fresh process, page faults of
//   its new memory included;
// - memory: "bytes" is the list's tables, or vectorscan's database (its scratch apart).
// The larger lists begin with the words of the smaller ones. Before timing, every case checks
// that the two matchers give the same answers. At the end a table sets each figure beside its
// vectorscan peer, as the median of the runs made (--benchmark_repetitions=N for several).
//
// `--scan-path=portable|avx2|avx512` makes the lists take that scan path instead of the fastest
// one the processor supports. The first build runs in a child started as
// `bench_word_filter --first-build <engine> <words>`, which prints the build's nanoseconds.

#include "game/channel_ads/bad_word_list.h"
#include "game/channel_ads/bad_word_prefilter.h"
#include "sample_random.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#if WF_HAVE_VECTORSCAN
#include <hs/hs.h>
#endif

extern char** environ;

namespace {

using channel_ads::BadWordList;

constexpr std::size_t kTextBytes = std::size_t{1} << 20;
constexpr std::size_t kMediumTextBytes = std::size_t{16} << 10;
constexpr std::size_t kLineCount = 1000;
constexpr std::size_t kManyLines = 100000;
constexpr std::size_t kMinLineBytes = 16;
constexpr std::size_t kMaxLineBytes = 64;
constexpr std::size_t kHitOffset = 1024;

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

bool starts_character(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

// Letters in rough English frequency order, so common letters dominate as they do in text.
constexpr std::string_view kLetters = "etaoinshrdlcumwfgypbvkjxqz";

// A pool of common-use CJK ideographs, and words and tokens drawn from it and the letters.
class Alphabet {
public:
    explicit Alphabet(Rng& rng) {
        std::unordered_set<char32_t> seen;
        while (m_hanzi.size() < 3500) {
            const char32_t cp = static_cast<char32_t>(0x4E00 + rng.below(0x9FA5 - 0x4E00 + 1));
            if (seen.insert(cp).second) {
                m_hanzi.push_back(cp);
            }
        }
    }

    std::string word(Rng& rng) const {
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
        return w;
    }

    std::string token(Rng& rng) const {
        std::string t;
        if (rng.below(10) < 6) {
            add_hanzi(t, rng, rng.between(2, 8));
        } else {
            add_letters(t, rng, rng.between(2, 8));
        }
        return t;
    }

private:
    void add_hanzi(std::string& out, Rng& rng, std::size_t count) const {
        for (std::size_t i = 0; i < count; ++i) {
            append_utf8(out, m_hanzi[rng.skewed(m_hanzi.size())]);
        }
    }
    static void add_letters(std::string& out, Rng& rng, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            out += kLetters[rng.skewed(kLetters.size())];
        }
    }

    std::vector<char32_t> m_hanzi;
};

// The words of the game's own list, as the game reads them.
std::vector<std::string> game_words() {
    std::ifstream in(WF_SOURCE_DIR "/assets/Resources/BadWord.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> words = BadWordList::split(text.str());
    if (words.empty()) {
        std::fprintf(stderr, "the game's word list is missing or empty\n");
        std::abort();
    }
    return words;
}

// The word count that stands for the game's own list.
constexpr std::size_t kGameList = 0;

// The first `count` distinct words of one fixed sequence (or the game's list), and the generator
// as it stands after them, which goes on to make the inputs from the same characters.
struct Words {
    Rng rng{20240611};
    Alphabet alphabet{rng};
    std::vector<std::string> list;

    explicit Words(std::size_t count) {
        if (count == kGameList) {
            list = game_words();
            return;
        }
        list.reserve(count);
        std::unordered_set<std::string> unique;
        while (list.size() < count) {
            std::string w = alphabet.word(rng);
            if (unique.insert(w).second) {
                list.push_back(std::move(w));
            }
        }
    }
};

// Inputs for one list: tokens of the list's characters, kept only if they hold no blocked word.
// Every separator is made of bytes no word has, so no word can span two tokens.
struct Corpus {
    std::vector<std::string> words;
    BadWordList list;
    std::string text;                // clean, kTextBytes and a little more
    std::vector<std::string> lines;  // distinct; the odd ones hold a word
    std::string hit_text;            // `text` with a word planted at kHitOffset

    explicit Corpus(std::size_t word_count) : Corpus(Words(word_count)) {}

    explicit Corpus(Words source) : words(std::move(source.list)), list(words) {
        Rng& rng = source.rng;
        const Alphabet& alphabet = source.alphabet;
        static constexpr std::string_view kSeparators[] = {
            " ", " ", " ", "\xEF\xBC\x8C", "\xE3\x80\x82", ", ", ". ", "\xEF\xBC\x81", "\n", " 2024 "};
        text.reserve(kTextBytes + 64);
        while (text.size() < kTextBytes) {
            std::string token;
            do {
                token = alphabet.token(rng);
            } while (list.contains_any(token));
            text += token;
            text += kSeparators[rng.below(std::size(kSeparators))];
        }
        if (list.contains_any(text)) {
            std::fprintf(stderr, "corpus text holds a blocked word\n");
            std::abort();
        }

        // A line is a piece of the clean text cut at character boundaries, which keeps it clean;
        // a hit line has a word put in at a character boundary.
        std::unordered_set<std::string> seen;
        while (lines.size() < kManyLines) {
            const bool hit = lines.size() % 2 == 1;
            const std::size_t length = rng.between(kMinLineBytes, kMaxLineBytes);
            const std::string& word = words[rng.below(words.size())];
            if (hit && word.size() + 4 > length) {
                continue;
            }
            const std::size_t piece = hit ? length - word.size() : length;
            std::size_t from = rng.below(text.size() - kMaxLineBytes);
            while (!starts_character(text[from])) {
                ++from;
            }
            std::size_t to = from + piece;
            while (!starts_character(text[to])) {
                --to;
            }
            std::string line = text.substr(from, to - from);
            if (hit) {
                std::size_t at = rng.below(line.size() + 1);
                while (at < line.size() && !starts_character(line[at])) {
                    ++at;
                }
                line.insert(at, word);
            }
            if (line.size() >= kMinLineBytes && seen.insert(line).second) {
                lines.push_back(std::move(line));
            }
        }

        std::size_t at = kHitOffset;
        while (!starts_character(text[at])) {
            ++at;
        }
        hit_text = text;
        hit_text.insert(at, words[rng.below(words.size())]);
    }
};

const Corpus& corpus(std::size_t word_count) {
    static std::map<std::size_t, std::unique_ptr<Corpus>> corpora;
    std::unique_ptr<Corpus>& c = corpora[word_count];
    if (!c) {
        c = std::make_unique<Corpus>(word_count);
    }
    return *c;
}

// --- The two matchers behind one face ---------------------------------------------------------

struct FilterEngine {
    static constexpr const char* kName = "filter";
    BadWordList list;

    // Takes the words as the game's file loader hands them over.
    explicit FilterEngine(std::vector<std::string> words) : list(std::move(words)) {}
    bool contains_any(std::string_view text) const { return list.contains_any(text); }
    std::size_t bytes() const { return list.automaton_size().table_bytes; }
    std::size_t scratch_bytes() const { return 0; }
};

#if WF_HAVE_VECTORSCAN
struct VectorscanEngine {
    static constexpr const char* kName = "vectorscan";
    hs_database_t* db = nullptr;
    hs_scratch_t* scratch = nullptr;

    explicit VectorscanEngine(std::vector<std::string> words) {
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
    VectorscanEngine(const VectorscanEngine&) = delete;
    VectorscanEngine& operator=(const VectorscanEngine&) = delete;
    ~VectorscanEngine() {
        hs_free_scratch(scratch);
        hs_free_database(db);
    }

    bool contains_any(std::string_view text) const {
        auto stop = [](unsigned, unsigned long long, unsigned long long, unsigned, void*) -> int { return 1; };
        return hs_scan(db, text.data(), static_cast<unsigned>(text.size()), 0, scratch, stop, nullptr) ==
               HS_SCAN_TERMINATED;
    }
    std::size_t bytes() const {
        std::size_t size = 0;
        hs_database_size(db, &size);
        return size;
    }
    std::size_t scratch_bytes() const {
        std::size_t size = 0;
        hs_scratch_size(scratch, &size);
        return size;
    }
};
#endif

template <typename Engine>
const Engine& engine(std::size_t word_count) {
    static std::map<std::size_t, std::unique_ptr<Engine>> engines;
    std::unique_ptr<Engine>& e = engines[word_count];
    if (!e) {
        e = std::make_unique<Engine>(corpus(word_count).words);
    }
    return *e;
}

// The list is the reference here; the tests hold it to the plain search.
template <typename Engine>
bool agrees(benchmark::State& state, const Engine& e, std::string_view text, bool expected) {
    if (e.contains_any(text) != expected) {
        state.SkipWithError("the matchers disagree on an input");
        return false;
    }
    return true;
}

std::size_t word_count(const benchmark::State& state) { return static_cast<std::size_t>(state.range(0)); }

// --- Cases ----------------------------------------------------------------------------------

template <typename Engine>
void BM_CleanText(benchmark::State& state) {
    const Corpus& c = corpus(word_count(state));
    const Engine& e = engine<Engine>(word_count(state));
    const std::string_view text = std::string_view(c.text).substr(0, static_cast<std::size_t>(state.range(1)));
    if (!agrees(state, e, text, false)) {
        return;
    }
    for (auto _ : state) {
        bool hit = e.contains_any(text);
        benchmark::DoNotOptimize(hit);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

template <typename Engine>
void BM_ChatLines(benchmark::State& state) {
    const Corpus& c = corpus(word_count(state));
    const Engine& e = engine<Engine>(word_count(state));
    const std::vector<std::string> lines(c.lines.begin(), c.lines.begin() + state.range(1));
    std::size_t bytes = 0;
    for (const std::string& line : lines) {
        bytes += line.size();
        if (!agrees(state, e, line, c.list.contains_any(line))) {
            return;
        }
    }
    std::size_t hits = 0;
    for (auto _ : state) {
        for (const std::string& line : lines) {
            hits += e.contains_any(line) ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["lines_with_a_word"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

template <typename Engine>
void BM_HitAfter1KB(benchmark::State& state) {
    const Corpus& c = corpus(word_count(state));
    const Engine& e = engine<Engine>(word_count(state));
    if (!agrees(state, e, c.hit_text, true)) {
        return;
    }
    for (auto _ : state) {
        bool hit = e.contains_any(c.hit_text);
        benchmark::DoNotOptimize(hit);
    }
}

// The copy of the words a build starts from is made outside the timing.
template <typename Engine>
void BM_Build(benchmark::State& state) {
    const Corpus& c = corpus(word_count(state));
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::string> words = c.words;
        state.ResumeTiming();
        Engine e(std::move(words));
        benchmark::DoNotOptimize(e);
    }
    const Engine& e = engine<Engine>(word_count(state));
    state.counters["bytes"] = static_cast<double>(e.bytes());
    if (e.scratch_bytes() != 0) {
        state.counters["scratch_bytes"] = static_cast<double>(e.scratch_bytes());
    }
}

// Starts this program again as a child that builds once and prints how long that took.
template <typename Engine>
void BM_FirstBuild(benchmark::State& state) {
    std::string count = std::to_string(word_count(state));
    std::string self = "/proc/self/exe";
    std::string flag = "--first-build";
    std::string name = Engine::kName;
    char* argv[] = {self.data(), flag.data(), name.data(), count.data(), nullptr};
    for (auto _ : state) {
        int out[2];
        if (pipe(out) != 0) {
            state.SkipWithError("pipe failed");
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        char buffer[64] = {};
        std::size_t got = 0;
        ssize_t n = 0;
        while (spawned == 0 && got + 1 < sizeof buffer &&
               (n = read(out[0], buffer + got, sizeof buffer - 1 - got)) > 0) {
            got += static_cast<std::size_t>(n);
        }
        close(out[0]);
        int status = 0;
        if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
            got == 0) {
            state.SkipWithError("the child build failed");
            return;
        }
        state.SetIterationTime(std::strtod(buffer, nullptr) * 1e-9);
    }
}

template <typename Engine>
int first_build(std::size_t count) {
    std::vector<std::string> words = Words(count).list;
    const auto start = std::chrono::steady_clock::now();
    Engine e(std::move(words));
    const auto stop = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(e);
    std::printf("%lld\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(stop - start).count()));
    return 0;
}

void BM_PlainSearch(benchmark::State& state) {
    const Corpus& c = corpus(word_count(state));
    const std::string_view text = std::string_view(c.text).substr(0, kMediumTextBytes);
    for (auto _ : state) {
        bool hit = false;
        for (const std::string& w : c.words) {
            if (text.find(w) != std::string_view::npos) {
                hit = true;
                break;
            }
        }
        benchmark::DoNotOptimize(hit);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

using Case = void (*)(benchmark::State&);

// Registers one case for both matchers, one beside the other, with the same settings.
template <typename Configure>
void register_case(const std::string& name, Case filter, [[maybe_unused]] Case vectorscan, Configure configure) {
    configure(benchmark::RegisterBenchmark((name + "/" + FilterEngine::kName).c_str(), filter));
#if WF_HAVE_VECTORSCAN
    configure(benchmark::RegisterBenchmark((name + "/vectorscan").c_str(), vectorscan));
#endif
}

#if WF_HAVE_VECTORSCAN
#define WF_BOTH(fn) fn<FilterEngine>, fn<VectorscanEngine>
#else
#define WF_BOTH(fn) fn<FilterEngine>, nullptr
#endif

constexpr std::int64_t kListSizes[] = {kGameList, 1000, 20000, 200000};

void register_cases() {
    register_case("CleanText", WF_BOTH(BM_CleanText), [](auto* b) {
        for (std::int64_t words : kListSizes) {
            for (std::int64_t bytes : {kMediumTextBytes, kTextBytes}) {
                b->Args({words, bytes});
            }
        }
    });
    auto per_list = [](auto* b) {
        for (std::int64_t words : kListSizes) {
            b->Arg(words);
        }
        return b;
    };
    register_case("ChatLines", WF_BOTH(BM_ChatLines), [](auto* b) {
        for (std::int64_t words : kListSizes) {
            for (std::int64_t lines : {kLineCount, kManyLines}) {
                b->Args({words, lines});
            }
        }
    });
    register_case("HitAfter1KB", WF_BOTH(BM_HitAfter1KB), per_list);
    register_case("Build", WF_BOTH(BM_Build), [&](auto* b) { per_list(b)->Unit(benchmark::kMillisecond); });
    register_case("FirstBuild", WF_BOTH(BM_FirstBuild),
                  [&](auto* b) { per_list(b)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond); });
    benchmark::RegisterBenchmark("PlainSearch16KB", BM_PlainSearch)->Arg(20000)->Unit(benchmark::kMillisecond);
}

// --- The table of ratios ----------------------------------------------------------------------

// Prints the runs as the console does, keeps each one's time and bytes, and at the end sets each
// figure of the list beside vectorscan's on the same case, as the median of the runs made.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colours only for a terminal, so the output read from a pipe or file is plain text.
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) {
                continue;
            }
            Figures& f = m_figures[run.run_name.function_name + "/" + run.run_name.args];
            f.times.push_back(run.GetAdjustedRealTime());
            f.unit = run.time_unit;
            const auto bytes = run.counters.find("bytes");
            if (bytes != run.counters.end()) {
                f.bytes = bytes->second.value;
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::ostream& out = GetOutputStream();
        out << "\nEach figure beside vectorscan's (median of the runs; scan path "
            << channel_ads::scan_path_name(channel_ads::current_scan_path())
            << "). Speed: vectorscan's time / the list's time, so above 1 the list is faster. Memory: the "
               "list's bytes / vectorscan's.\n";
        char line[256];
        std::snprintf(line, sizeof line, "%-16s %-6s %14s %14s %8s %5s\n", "case", "list", "filter", "vectorscan",
                      "ratio", "runs");
        out << line;
        for (const char* kind : {"CleanText", "ChatLines", "HitAfter1KB", "Build", "FirstBuild"}) {
            for (const auto& [key, mine] : m_figures) {
                const std::string prefix = std::string(kind) + "/" + FilterEngine::kName + "/";
                if (key.rfind(prefix, 0) != 0) {
                    continue;
                }
                const std::string args = key.substr(prefix.size());
                const auto peer = m_figures.find(std::string(kind) + "/vectorscan/" + args);
                if (peer == m_figures.end()) {
                    continue;
                }
                const double a = median(mine.times);
                const double b = median(peer->second.times);
                std::snprintf(line, sizeof line, "%-16s %-6s %11.4g %-2s %11.4g %-2s %7.2fx %5zu\n",
                              case_name(kind, args).c_str(), list_name(args).c_str(), a, unit(mine.unit), b,
                              unit(peer->second.unit), b / a, mine.times.size());
                out << line;
            }
        }
        for (const auto& [key, mine] : m_figures) {
            const std::string prefix = std::string("Build/") + FilterEngine::kName + "/";
            if (key.rfind(prefix, 0) != 0 || mine.bytes == 0) {
                continue;
            }
            const std::string args = key.substr(prefix.size());
            const auto peer = m_figures.find("Build/vectorscan/" + args);
            if (peer == m_figures.end() || peer->second.bytes == 0) {
                continue;
            }
            std::snprintf(line, sizeof line, "%-16s %-6s %12.0f B %12.0f B %7.2fx\n", "table memory",
                          list_name(args).c_str(), mine.bytes, peer->second.bytes, mine.bytes / peer->second.bytes);
            out << line;
        }
    }

private:
    struct Figures {
        std::vector<double> times;
        benchmark::TimeUnit unit = benchmark::kNanosecond;
        double bytes = 0;
    };

    static double median(std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.size() % 2 == 1 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    }
    static const char* unit(benchmark::TimeUnit u) {
        switch (u) {
            case benchmark::kNanosecond: return "ns";
            case benchmark::kMicrosecond: return "us";
            case benchmark::kMillisecond: return "ms";
            case benchmark::kSecond: return "s";
        }
        return "?";
    }
    static std::string list_name(const std::string& args) {
        const std::size_t words = std::strtoul(args.c_str(), nullptr, 10);
        return words == kGameList ? "game" : std::to_string(words / 1000) + "k";
    }
    static std::string case_name(const std::string& kind, const std::string& args) {
        const std::size_t slash = args.find('/');
        const std::size_t second = slash == std::string::npos ? 0 : std::strtoul(args.c_str() + slash + 1, nullptr, 10);
        if (kind == "CleanText") {
            return second >= kTextBytes ? "clean 1 MB" : "clean 16 KB";
        }
        if (kind == "ChatLines") {
            return std::to_string(second) + " lines";
        }
        if (kind == "HitAfter1KB") {
            return "hit after 1 KB";
        }
        return kind == "Build" ? "build" : "first build";
    }

    std::map<std::string, Figures> m_figures;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--first-build") == 0) {
        const std::size_t count = std::strtoul(argv[3], nullptr, 10);
        if (std::strcmp(argv[2], FilterEngine::kName) == 0) {
            return first_build<FilterEngine>(count);
        }
#if WF_HAVE_VECTORSCAN
        if (std::strcmp(argv[2], VectorscanEngine::kName) == 0) {
            return first_build<VectorscanEngine>(count);
        }
#endif
        return 2;
    }
    // --scan-path=NAME holds every list built in this run to that path.
    std::optional<channel_ads::ForcedScanPath> forced;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.rfind("--scan-path=", 0) != 0) {
            continue;
        }
        const std::string_view name = arg.substr(std::strlen("--scan-path="));
        bool known = false;
        for (auto path :
             {channel_ads::ScanPath::portable, channel_ads::ScanPath::avx2, channel_ads::ScanPath::avx512}) {
            if (name == channel_ads::scan_path_name(path)) {
                if (!channel_ads::scan_path_supported(path)) {
                    std::fprintf(stderr, "this processor cannot run the %s scan path\n", argv[i]);
                    return 1;
                }
                forced.emplace(path);
                known = true;
            }
        }
        if (!known) {
            std::fprintf(stderr, "unknown scan path: %s (portable, avx2 or avx512)\n", argv[i]);
            return 1;
        }
        for (int j = i; j + 1 < argc; ++j) {
            argv[j] = argv[j + 1];
        }
        --argc;
        --i;
    }
    register_cases();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
