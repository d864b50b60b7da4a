#pragma once
// Behaviour classes known by name, for their static operations: a class's static operation (a
// filter test that creates its own manager, a placement) can be called through its class before
// any object carries the class. The build registers the classes whose static operations are
// meant to be reached that way; an object's own behaviours are found through the object.
//
//     engine::register_behaviour_class("BadWordTest", channel_ads::BadWordTest::method_table());

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/method_table.h"

namespace engine {

// Registers (or replaces) the class `name` with its method table, which must outlive the process.
void register_behaviour_class(std::string name, const MethodTable& table);
// The table of the class `name`, or nullptr.
const MethodTable* find_behaviour_class(std::string_view name);
// Every registered class name, sorted.
std::vector<std::string> behaviour_class_names();

}  // namespace engine
