/*
 * Checks one name used by a script against the lists of what the build holds, and returns an empty
 * string when it fits or a message with a suggestion when it does not. Scene names are compared
 * whole; other names are tried as a class where the use allows it, then as an object path whose
 * first unknown part ends the check. Object lookups rely on the list being sorted, while scenes
 * and classes are searched from end to end.
 */
#include "runner/script/known_names.h"

#include <algorithm>

#include "engine/core/similar_names.h"
#include "runner/report/report_text.h"

namespace runner {

namespace {

// Needs `sorted` in ascending order; in an unsorted list the binary search could miss a name that
// is there.
bool has(const std::vector<std::string>& sorted, const std::string& name) {
    return std::binary_search(sorted.begin(), sorted.end(), name);
}

std::string suggestion(const std::string& name, const std::vector<std::string>& known) {
    const std::string near = engine::closest_name(name, known);
    if (near.empty()) return " (and none has a similar name)";
    return "; did you mean '" + near + "'?";
}

}  // namespace

std::string name_problem(const NameUse& use, const KnownNames& known) {
    if (use.kind == NameKind::Scene) {
        if (std::find(known.scenes.begin(), known.scenes.end(), use.name) != known.scenes.end()) return "";
        const std::string near = engine::closest_name(use.name, known.scenes);
        return "no scene '" + use.name + "' in the build" + (near.empty() ? "" : "; did you mean '" + near + "'?") +
               " (its scenes: " + join(known.scenes) + ")";
    }
    if (use.kind == NameKind::ObjectOrClass &&
        std::find(known.classes.begin(), known.classes.end(), use.name) != known.classes.end())
        return "";
    // Each part of a path Parent/Child names an object.
    std::size_t start = 0;
    // For `Menu/Play` the first pass looks up `Menu`, then `start` becomes 5 and the second looks
    // up `Play`. A doubled or trailing slash gives an empty part, which is looked up like any
    // other.
    while (true) {
        const std::size_t slash = use.name.find('/', start);
        const std::string part = use.name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!has(known.objects, part)) {
            // Only a name without a slash equals its own part, so a part of a longer path is
            // reported purely as an object.
            const bool or_class = use.kind == NameKind::ObjectOrClass && part == use.name;
            std::string message = std::string(or_class ? "no object or class of the build" : "no object of the build") +
                                  " is named '" + part + "'";
            if (part != use.name) message += " (in '" + use.name + "')";
            if (!or_class) return message + suggestion(part, known.objects);
            std::vector<std::string> candidates = known.objects;
            candidates.insert(candidates.end(), known.classes.begin(), known.classes.end());
            return message + suggestion(part, candidates) +
                   (known.classes.empty() ? "" : " (the classes scripts call by name: " + join(known.classes) + ")");
        }
        if (slash == std::string::npos) return "";
        start = slash + 1;
    }
}

}  // namespace runner
