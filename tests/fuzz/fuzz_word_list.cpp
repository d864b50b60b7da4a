// The blocked-word list: the file text before the first NUL byte is the list, the rest a text to
// test. The automaton must give exactly the answers of the plain search over the entries.

#include <cstdint>
#include <string>
#include <string_view>

#include "game/channel_ads/bad_word_list.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    wf_fuzz::Reader in(data, size);
    const std::string file = in.until('\0');
    const std::string text = in.rest();
    const channel_ads::BadWordList list = channel_ads::BadWordList::parse(file);
    for (const std::string& entry : list.entries())
        wf_fuzz::check(!entry.empty() && entry.find(',') == std::string::npos && entry.find('\n') == std::string::npos,
                       "entries are split at every separator and none is empty", entry);

    // Every suffix and prefix of the text too, so one input tests many texts.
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
    return 0;
}
