// The blocked-word list: the file text before the first NUL byte is the list, the rest a text to
// test. The list must give exactly the answers of the plain search over the entries, on every
// scan path this processor runs.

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
    }
    return 0;
}
