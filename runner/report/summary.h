#pragma once
// The summary printed at the end of `play`: money, unlocked level, launches, host calls by method,
// analytics events by name.

#include <filesystem>
#include <iosfwd>

#include "runner/session/session.h"

namespace runner {

void print_summary(const SessionResult& result, const std::filesystem::path& data_folder, std::ostream& out);

}  // namespace runner
