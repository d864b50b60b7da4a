/*
 * Builds the one-line state text of an object by testing each of its components against the known
 * widget types and joining the results that are not empty. A component that matches no type, or a
 * disabled canvas group, gives an empty string and so leaves no stray separator.
 */
#include "engine/ui/describe_widgets.h"

#include <cstdio>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace engine {

namespace {

std::string fixed2(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

// Six significant digits without trailing zeros: 0.30 gives 0.3 and 1.0 gives 1.
std::string short_number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Quotes a text so the dump stays on one line and its end is unambiguous.
std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        // The backslash is escaped too, so a text that ends in one cannot seem to escape the
        // closing quote.
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Disabled wins over not interactable, so only one reason is reported.
std::string state_of(const Selectable& s) {
    if (!s.enabled()) return "disabled";
    return s.is_interactable() ? "interactable" : "not interactable";
}

std::string describe(const Component& c) {
    std::string d;
    const auto* b = dynamic_cast<const Behaviour*>(&c);
    // Stays empty for a component that is not a behaviour, as it has no enabled flag.
    const std::string off = b && !b->enabled() ? " disabled" : "";
    if (const auto* t = dynamic_cast<const Text*>(&c)) return "text" + off + " " + quoted(t->text());
    if (const auto* i = dynamic_cast<const Image*>(&c))
        return "image" + off + " fill=" + fixed2(i->fill_amount()) + " alpha=" + fixed2(i->alpha());
    if (const auto* r = dynamic_cast<const RawImage*>(&c))
        return "raw image" + off + (r->texture() ? "" : " empty") + " alpha=" + fixed2(r->alpha());
    if (const auto* btn = dynamic_cast<const Button*>(&c)) return "button " + state_of(*btn);
    if (const auto* t = dynamic_cast<const Toggle*>(&c)) {
        d = std::string("toggle ") + (t->is_on() ? "on" : "off");
        // Unlike a button, a toggle names its state only when it cannot be used; the usual case
        // stays short.
        if (!t->enabled() || !t->is_interactable()) d.append(" ").append(state_of(*t));
        return d;
    }
    if (const auto* s = dynamic_cast<const Slider*>(&c)) {
        d = "slider " + short_number(s->min_value()) + ".." + short_number(s->max_value()) + " = " +
            short_number(s->value());
        if (!s->enabled() || !s->is_interactable()) d.append(" ").append(state_of(*s));
        return d;
    }
    if (const auto* sr = dynamic_cast<const ScrollRect*>(&c))
        return "scroll" + off + " h=" + fixed2(sr->horizontal_normalized_position()) +
               " v=" + fixed2(sr->vertical_normalized_position());
    if (const auto* g = dynamic_cast<const CanvasGroup*>(&c)) {
        // A disabled group affects nothing, so it is left out rather than marked as disabled.
        if (!g->enabled()) return {};
        d = "group alpha=" + fixed2(g->alpha());
        if (!g->interactable()) d += " not interactable";
        if (!g->blocks_raycasts()) d += " passes presses";
        return d;
    }
    return {};
}

}  // namespace

std::string describe_widgets(const GameObject& go) {
    std::vector<std::string> parts;
    for (const auto& c : go.components()) {
        std::string d = describe(*c);
        if (!d.empty()) parts.push_back(std::move(d));
    }
    // Tested before the prefix is added, so an inactive object without widgets still gives an
    // empty string.
    if (parts.empty()) return {};
    std::string out = go.active_in_hierarchy() ? "" : "inactive; ";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) out += "; ";
        out += parts[i];
    }
    return out;
}

}  // namespace engine
