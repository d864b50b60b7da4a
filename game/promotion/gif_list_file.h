#pragma once
// The list file of a cached GIF: plain text, lines separated by "\n" with none after the last,
// holding the product name, the id, the loop count, the width and the height, then one line per
// frame with its delay in seconds. Delays are written with "." as the decimal separator in their
// shortest exact form ("0.1", "0.07", "2"), whatever the device's number format, and read
// accepting "." or ",", so a file survives a change of locale, including files written before
// with ",".
//
// parse_gif_list refuses a file whose lines 2 to 5 are missing or not whole numbers, and one whose
// width or height lies outside 1 to the engine's image limit (the frames are made at that size).
// A delay line that is no number, or not a finite number of at least 0, counts as 0.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace promotion {

struct GifListFile {
    std::string name;
    int id = 0;
    int loop_count = 0;
    int width = 0;
    int height = 0;
    std::vector<float> delays;  // from line 6 on
};

std::string format_delay(float seconds);
std::optional<float> parse_delay(std::string_view text);
// A whole decimal number, optionally signed, with spaces or tabs around it.
std::optional<int> parse_whole_number(std::string_view text);

// Lines 1 to 5 (no delays) as the record's writer starts the text.
std::string format_gif_list_head(std::string_view name, int id, int loop_count, int width, int height);
// The head followed by "\n" and each delay.
std::string format_gif_list(const GifListFile& list);

struct GifListError {
    std::string reason;  // e.g. "line 3 is not a whole number"
};

// The file's lines as read (engine::files::read_all_lines); on refusal `error` says why.
std::optional<GifListFile> parse_gif_list(const std::vector<std::string>& lines, GifListError* error = nullptr);

}  // namespace promotion
