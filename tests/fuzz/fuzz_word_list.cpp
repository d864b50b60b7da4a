// The blocked-word list: the file text before the first NUL byte is the list, the rest a text to
// test. The list must give exactly the answers of the plain search over the entries, on every
// scan path this processor runs; so must a list of the entries of three bytes and more made up to
// a few dozen words with near misses of them, which the hashed-window filter takes.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/channel_ads/bad_word_list.h"
#include "game/channel_ads/bad_word_prefilter.h"
#include "support.h"

namespace {

// Every suffix and prefix of the text too, so one input tests many texts.
void check_list(const channel_ads::BadWordList& list, const std::string& text) {
    for (std::size_t cut = 0; cut <= text.size(); cut += 1 + text.size() / 8) {
        for (const std::string_view piece :
             {std::string_view(text).substr(cut), std::string_view(text).substr(0, cut)}) {
            bool contains = false, equals = false;
            for (const std::string& entry : list.entries()) {
                contains = contains || piece.find(entry) != std::string_view::npos;
                equals = equals || piece == entry;
            }
            wf_fuzz::check(list.contains_any(piece) == contains, "contains_any agrees with the plain search");
            wf_fuzz::check(list.equals_any(piece) == equals, "equals_any agrees with the plain comparison");
        }
    }
}

// The entries of three bytes and more, and copies of them with one byte changed, up to kWords
// words; bytes 0xF5 and up never occur in UTF-8 text, so a list of no such entries gets words of them.
std::vector<std::string> window_list(const std::vector<std::string>& entries) {
    constexpr std::size_t kWords = 40;
    std::vector<std::string> words;
    for (const std::string& e : entries) {
        if (e.size() >= 3) {
            words.push_back(e);
        }
    }
    const std::size_t base = words.size();
    for (std::size_t k = 0; words.size() < kWords; ++k) {
        std::string w = base == 0 ? std::string("\xF5\xF6") + static_cast<char>(k) : words[k % base];
        const std::size_t at = (k / std::max<std::size_t>(base, 1)) % w.size();
        w[at] = static_cast<char>(w[at] + 1 + k / std::max<std::size_t>(base, 1));
        words.push_back(std::move(w));
    }
    return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    wf_fuzz::Reader in(data, size);
    const std::string file = in.until('\0');
    const std::string text = in.rest();
    const std::vector<std::string> entries = channel_ads::BadWordList::split(file);
    for (const std::string& entry : entries)
        wf_fuzz::check(!entry.empty() && entry.find(',') == std::string::npos && entry.find('\n') == std::string::npos,
                       "entries are split at every separator and none is empty", entry);

    for (const auto path :
         {channel_ads::ScanPath::portable, channel_ads::ScanPath::avx2, channel_ads::ScanPath::avx512}) {
        if (!channel_ads::scan_path_supported(path)) {
            continue;
        }
        const channel_ads::ForcedScanPath forced(path);
        const channel_ads::BadWordList list(entries);
        check_list(list, text);
        const channel_ads::BadWordList windows(window_list(entries));
        check_list(windows, text);
    }
    return 0;
}
