/*
 * Maps class names to method tables in one process-wide registry, which stores only pointers to
 * the tables.
 */
#include "engine/core/behaviour_classes.h"

#include <map>

namespace engine {

namespace {
// The map is built on first use, so registering during static initialization works too.
// std::less<> allows lookups by string_view without building a string.
std::map<std::string, const MethodTable*, std::less<>>& classes() {
    static std::map<std::string, const MethodTable*, std::less<>> registry;
    return registry;
}
}  // namespace

void register_behaviour_class(std::string name, const MethodTable& table) { classes()[std::move(name)] = &table; }

const MethodTable* find_behaviour_class(std::string_view name) {
    const auto it = classes().find(name);
    return it == classes().end() ? nullptr : it->second;
}

std::vector<std::string> behaviour_class_names() {
    std::vector<std::string> out;
    for (const auto& [name, table] : classes()) out.push_back(name);
    return out;
}

}  // namespace engine
