/*
 * Turns the list file of a cached GIF into a GifListFile and back. Writing builds the head first
 * and then appends one formatted delay per frame; reading takes the lines in the same order
 * through two number parsers, which yield nothing unless the whole trimmed text is a number. The
 * functions share no state, but the field order is fixed on both sides, so a change to one needs
 * the same change to the other.
 */
#include "game/promotion/gif_list_file.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "engine/media/texture.h"

namespace promotion {

namespace {

// A "\r" is cut at the end only, so a number from a line that ended in "\r\n" still parses.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

}  // namespace

std::string format_delay(float seconds) {
    // to_chars gives the shortest text that reads back as the same float, in the "C" format: no
    // locale is consulted, so the separator is always ".".
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, seconds);
    if (error != std::errc()) return "0";
    return std::string(text, end);
}

std::optional<float> parse_delay(std::string_view text) {
    std::string value(trimmed(text));
    for (char& c : value)
        if (c == ',') c = '.';
    // from_chars takes no leading "+", so it is cut off here: "+0.5" reads as 0.5.
    if (!value.empty() && value.front() == '+') value.erase(0, 1);
    float out = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), out);
    // from_chars also succeeds on a number followed by other text, so the end is compared too:
    // "0.1s" and "1,234.5" (by now "1.234.5") give nothing, not 0.1 or 1.234.
    if (error != std::errc() || end != value.data() + value.size() || value.empty()) return std::nullopt;
    return out;
}

std::optional<int> parse_whole_number(std::string_view text) {
    std::string_view value = trimmed(text);
    if (!value.empty() && value.front() == '+') value.remove_prefix(1);
    int out = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), out);
    if (error != std::errc() || end != value.data() + value.size() || value.empty()) return std::nullopt;
    return out;
}

std::string format_gif_list_head(std::string_view name, int id, int loop_count, int width, int height) {
    std::string text(name);
    for (int value : {id, loop_count, width, height}) text += "\n" + std::to_string(value);
    return text;
}

std::string format_gif_list(const GifListFile& list) {
    std::string text = format_gif_list_head(list.name, list.id, list.loop_count, list.width, list.height);
    for (float delay : list.delays) text += "\n" + format_delay(delay);
    return text;
}

std::optional<GifListFile> parse_gif_list(const std::vector<std::string>& lines, GifListError* error) {
    auto refuse = [error](std::string reason) -> std::optional<GifListFile> {
        if (error) error->reason = std::move(reason);
        return std::nullopt;
    };
    GifListFile list;
    if (lines.empty()) return refuse("the file is empty");
    list.name = lines[0];
    int* fields[] = {&list.id, &list.loop_count, &list.width, &list.height};
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t line = i + 2;
        if (lines.size() < line) return refuse("line " + std::to_string(line) + " is missing");
        const std::optional<int> value = parse_whole_number(lines[line - 1]);
        if (!value) return refuse("line " + std::to_string(line) + " is not a whole number");
        *fields[i] = *value;
    }
    const int limit = engine::Texture2D::max_decoded_side;
    if (list.width < 1 || list.width > limit || list.height < 1 || list.height > limit)
        return refuse("the size " + std::to_string(list.width) + "x" + std::to_string(list.height) +
                      " is outside 1 to " + std::to_string(limit) + " a side");
    for (std::size_t i = 5; i < lines.size(); ++i) {
        // from_chars also accepts "inf" and "nan", hence the isfinite test. A bad delay still adds
        // an entry, so delays[k] keeps belonging to lines[k + 5].
        const std::optional<float> delay = parse_delay(lines[i]);
        list.delays.push_back(delay && std::isfinite(*delay) && *delay >= 0 ? *delay : 0.0f);
    }
    return list;
}

}  // namespace promotion
