/*
 * Passes every line through log_at, which records it in the current world's trace, or prints it to
 * standard error when no world is running. The level goes along as text either way.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <string>

#include "engine/core/event.h"
#include "engine/core/world.h"

namespace engine {

void log_at(LogLevel level, std::string_view text) {
    const char* level_name = level == LogLevel::Error ? "error" : level == LogLevel::Warning ? "warning" : "info";
    if (has_current_world()) {
        current_world().trace().record(TraceKind::Log, std::string(text), {}, level_name);
        return;
    }
    // The precision bounds the read, as a string_view need not end in a null.
    std::fprintf(stderr, "%s: %.*s\n", level_name, int(text.size()), text.data());
}

void log(std::string_view text) { log_at(LogLevel::Info, text); }
void log_warning(std::string_view text) { log_at(LogLevel::Warning, text); }
void log_error(std::string_view text) { log_at(LogLevel::Error, text); }

void log_dead_handler_skipped(const char* event_name) {
    log_warning(std::string("a handler of ") + event_name + " belongs to a destroyed object and was skipped");
}

}  // namespace engine
