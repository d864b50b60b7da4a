#pragma once
// The data of an HTML report (docs/reports.md): a versioned JSON format, one object for the run
// and one per script, which the report's page reads. Whoever fills it gives what it saw (steps,
// trace events, failures, pictures, the ad layer's dumps); `complete_script` checks it and adds
// what follows from it (the step of each trace event, each event's launch, the step of each film
// picture, a failure's trace tail, the ad layer's table), so the page never has to guess. The
// format is described field by field in runner/report/html/report.schema.json. Limit: every
// text is taken as UTF-8; a byte that is not part of a valid sequence becomes U+FFFD when written.

#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/trace.h"

namespace runner {

// The format's version, in every file the report writes; the page reads its own version only.
inline constexpr int kReportFormatVersion = 1;
// The name the files carry in their "format" field.
inline constexpr const char* kReportFormatName = "wreckfield-report";
// The trace events a failure's tail keeps: the last ones before it of the kinds that matter.
inline constexpr std::size_t kFailureTraceTail = 20;

// A trace event as the report (and the runner's JSON trace) carries it: frame, game_time,
// real_time, kind, name, and args, detail and ok only when they say something.
nlohmann::json report_event(const engine::TraceEvent& event);

// Whether an event belongs in a failure's trace tail: every kind but the runner's notes and the
// game's ordinary log lines (its warnings and errors stay).
bool event_matters(const nlohmann::json& event);
// The same for an event of the trace (which has no runner's notes).
bool event_matters(const engine::TraceEvent& event);

// Checks one script's data and returns it completed (see the header comment). `index` is the
// script's place in the run, from 1. Throws std::invalid_argument naming the script, the field
// (as "steps[3].shot") and what is wrong with it.
nlohmann::json complete_script(nlohmann::json script, std::size_t index);

// The script's line in the run's index: file, status, counts, duration, launches, its first
// problem in one line, and the data file that holds the rest. `script` is what complete_script
// returned; `data_file` is relative to the report's folder.
nlohmann::json script_summary(const nlohmann::json& script, const std::string& data_file);

// Checks the run's data and returns it completed with the format's name and version, the
// summaries of its scripts and the totals over them. Throws std::invalid_argument.
nlohmann::json complete_run(nlohmann::json run, nlohmann::json summaries);

// Why `name` cannot name a picture of the report, or "" when it can: a relative path inside the
// report's folder, of parts made of letters, digits, '_', '-' and '.', none starting with '.'.
std::string picture_name_problem(const std::string& name);

}  // namespace runner
