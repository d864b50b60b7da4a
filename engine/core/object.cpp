/*
 * Gives each object its id and liveness flag, and ends the process when a dead handle is
 * dereferenced.
 */
#include "engine/core/object.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {
// Starts at 1 because 0 is the id of an empty Ref.
ObjectId g_next_object_id = 1;
}

Object::Object() : m_id(g_next_object_id++), m_alive(std::make_shared<bool>(true)) {}

// Handles share the flag, so it outlives the object and they can still read it.
Object::~Object() { *m_alive = false; }

void fail_dead_handle(const char* type_name) {
    std::fprintf(stderr,
                 "fatal: a handle to a destroyed or missing %s was dereferenced; test the handle "
                 "(if (ref) ...) before using it\n",
                 type_name);
    std::abort();
}

}  // namespace engine
