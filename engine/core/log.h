#pragma once
// The engine log: the game's diagnostic lines. Every line becomes a trace event of the current
// launch; with no launch running (a plain unit test of a utility) lines go to standard error.

#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

void log(std::string_view text);
void log_warning(std::string_view text);
void log_error(std::string_view text);
void log_at(LogLevel level, std::string_view text);

}  // namespace engine
