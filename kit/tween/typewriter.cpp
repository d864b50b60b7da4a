/*
 * Cuts a UTF-8 text into characters once, when typing starts, and afterwards shows growing
 * prefixes of it on the widget. type_text packs the text, its cut points and the sound into a
 * tween record and hands that to the registry. advance_typewriter works out from the elapsed time
 * how many characters are due, so a late frame catches up in one call.
 */
#include "kit/tween/typewriter.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "engine/media/audio_source.h"
#include "engine/ui/text.h"
#include "kit/tween/tween_registry.h"

namespace kit::tween {

namespace {

// How many bytes the UTF-8 sequence starting at `text[i]` takes: its lead byte's length when
// enough continuation bytes follow, else 1 (a stray byte is a character of its own).
std::size_t sequence_length(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 1;
    // C0, C1 and F5 upwards can begin no valid UTF-8 sequence, so they keep length 1.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    // Tested before the loop reads ahead, so a sequence cut off by the end of the text counts byte
    // by byte.
    if (i + length > text.size()) return 1;
    for (std::size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 1;
    return length;
}

std::vector<std::size_t> character_ends(std::string_view text) {
    std::vector<std::size_t> ends;
    for (std::size_t i = 0; i < text.size();) {
        i += sequence_length(text, i);
        ends.push_back(i);
    }
    return ends;
}

}  // namespace

TweenId type_text(engine::Text& target, std::string text, const TypewriterOptions& options) {
    detail::TweenRegistry* registry = detail::TweenRegistry::current();
    if (!registry) return {};
    auto typing = std::make_unique<detail::TypewriterState>();
    // Must come before the move below, which leaves `text` unspecified.
    typing->ends = character_ends(text);
    typing->text = std::move(text);
    typing->char_delay = std::max(0.0, options.char_delay());
    typing->sound = options.sound();
    typing->clip = options.clip();

    detail::TweenRecord r;
    r.property = detail::Property::Typewriter;
    r.delay = options.delay();
    r.clock = options.clock();
    r.extras = std::make_unique<detail::TweenExtras>();
    r.extras->typing = std::move(typing);
    target.set_text({});
    return registry->start(target, std::move(r), options.on_complete());
}

namespace detail {

bool advance_typewriter(TweenRecord& r, double dt) {
    TypewriterState& typing = *r.extras->typing;
    const std::size_t total = typing.ends.size();
    r.elapsed += dt;
    // The first character is due at the start, each next one char_delay later.
    std::size_t due = total;
    if (typing.char_delay > 0) {
        // The 1e-9 makes up for rounding in the summed frame times, which could show a character
        // one frame late. With char_delay 0.05 and elapsed 0.12, steps is 2 and three characters
        // are due.
        const double steps = std::floor((r.elapsed + 1e-9) / typing.char_delay);
        due = std::min(total, static_cast<std::size_t>(steps) + 1);
    }
    // Past this test due is at least 1, so ends[due - 1] exists; an empty text never gets here.
    if (due > typing.shown) {
        if (engine::AudioSource* source = typing.sound.get()) {
            const std::shared_ptr<engine::AudioClip>& clip = typing.clip ? typing.clip : source->clip();
            for (std::size_t k = typing.shown; k < due; ++k) source->play_one_shot(clip);
        }
        typing.shown = due;
        auto& text = static_cast<engine::Text&>(*r.target.get());
        text.set_text(typing.text.substr(0, typing.ends[due - 1]));
    }
    return typing.shown == total;
}

}  // namespace detail

}  // namespace kit::tween
