#pragma once
// The HTML report of a balance run: a folder that opens from the file system in any current
// browser, with no server, no network and no script. DIR/index.html holds the run's facts and its
// tables in the style of the runner's reports (report.css, the same file as theirs), with two
// charts as SVG files beside it: win_rate.svg (the win rate of each level, a bar per vehicle) and
// afford.svg (the minutes of play a new player needs to afford each vehicle, without and with
// rewarded videos); DIR/plays.csv holds the plays, as --csv writes them. The charts are files of
// their own so a page of docs can show them too. Every file goes in whole or not at all, and a
// DIR that holds another program's index.html is refused (runner/report/html_report.h).

#include <filesystem>
#include <string>
#include <vector>

#include "runner/balance/balance_table.h"

namespace runner::balance {

// Throws std::runtime_error when DIR cannot hold a report; for a check before anything runs.
void prepare_balance_report(const std::filesystem::path& dir);

// Writes the report of `rows` (sorted by play) and of their `tables`. `command_line` is shown in
// the page's facts.
void write_balance_report(const std::filesystem::path& dir, const std::vector<PlayRow>& rows,
                          const BalanceTables& tables, const std::string& command_line);

// The charts alone, as SVG documents (without an economy, the afford chart says why).
std::string win_rate_chart(const std::vector<PlayRow>& rows, const BalanceTables& tables);
std::string afford_chart(const BalanceTables& tables);

}  // namespace runner::balance
