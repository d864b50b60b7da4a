#pragma once
// The data folder of a simulated phone: where the settings store and the phone's files live. A
// folder this program made carries a marker file, so `--fresh` knows it may empty it.

#include <filesystem>
#include <string>

namespace runner {

// The phone of `play` when no --data is given: under the user's data home.
std::filesystem::path default_data_folder();

// Makes the data folder ready: created if missing, and marked as a phone of this program when it
// is new or empty. With `fresh`, a folder that is marked (or empty) is emptied; any other folder
// is refused, since it may hold files of someone else. Returns the exit status on failure (with
// `error` saying why), 0 when the folder is ready.
int prepare_data_folder(const std::filesystem::path& folder, bool fresh, std::string& error);

// Where the phones of `check` go: $TMPDIR when it is set; otherwise /dev/shm when it is memory
// (tmpfs) this user may write with 1 GiB free, else the system's temporary folder.
std::filesystem::path scratch_folder();

// A new, empty folder under scratch_folder() (a new phone); empty on failure.
std::filesystem::path make_temp_folder();

}  // namespace runner
