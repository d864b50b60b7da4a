#pragma once
// The command line of `wreckfield`: reads the arguments into the options of one subcommand
// (runner/cli/subcommands.h) and runs it. Flavour, platform, trace format, screen and shard are
// read into their types here, once; an argument the program cannot take is a usage error (status
// 2) that names what it takes, and asking for help is not an error.
//
//   wreckfield play [SCRIPT]      run a script (the built-in first session when none is given)
//   wreckfield check SCRIPT...    run scripts and report each expectation
//   wreckfield dump [ads]         launch, run a frame and print the screen (or the ad layer's state)
//   wreckfield commands           list the commands and expectations of session scripts
//   wreckfield privacy ...        encipher or decipher a privacy-text file (runner/cli/privacy_command.h)

#include <iosfwd>

#include "runner/cli/shard.h"

namespace runner {

// The program's exit status. `getenv` gives the environment (the CI's shard variables). A failure
// no subcommand foresaw (an exception) is said on `err` and is status 3, never an abort.
int run_command_line(int argc, const char* const* argv, const Environment& getenv, std::ostream& out,
                     std::ostream& err);

}  // namespace runner
