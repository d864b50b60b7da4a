#pragma once
// Runs the plays of a balance sweep, `jobs` at a time: each job is a process of its own (forked
// from this one, which never launches the game), that plays the plays it is handed one after
// another, each on a new phone in a folder of its own; a job is handed the next play as soon as
// it is done with one. Plays and answers (a play's numbers, or why it could not be played) go in
// the frames of the runner's child codec (runner/session/child_messages.h); the parent checks
// every answer and adds the content's names and prices. Every play's numbers depend on the play
// alone (play_level.h), so the rows are the same for any number of jobs, and for any split of the
// plays over runs or machines.
// The phones live under the shared-memory folder where there is one (a play writes its settings
// store, and a disk's flushes would cost more than the play), else under the temporary folder,
// in wf-balance-PID-XXXXXX, and go with the run: also when it ends in an error, or when an
// interrupt, a hang-up or a termination stops it (the jobs are stopped, the folder removed, and
// then the program ends of that signal).

#include <cstddef>
#include <filesystem>
#include <functional>
#include <vector>

#include "runner/balance/sweep.h"

namespace runner::balance {

struct RunOptions {
    std::filesystem::path assets_folder;  // checked beforehand (game/build/content_check.h)
    AutopilotGoal goal = AutopilotGoal::Both;
    unsigned jobs = 1;
    // Called after each play with the plays done so far; may be empty.
    std::function<void(std::size_t done, std::size_t total)> progress;
};

// The row of each play, in the order of `plays`. Throws BalanceError when the content has not the
// levels or vehicles asked for or no job can be started, and PlayFailure when a play crashes its
// job or cannot be played (named by level, vehicle and seed).
std::vector<PlayRow> run_plays(const std::vector<Play>& plays, const RunOptions& options);

}  // namespace runner::balance
