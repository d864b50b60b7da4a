#pragma once
// `wreckfield privacy`: enciphers and deciphers privacy-text files, for the people who prepare a
// build's streaming assets.
//
//   wreckfield privacy encrypt IN OUT [--passphrase-file FILE] [--assets DIR]
//   wreckfield privacy decrypt IN [OUT] [--passphrase-file FILE] [--assets DIR]
//
// Without --passphrase-file the setting in game.json is used: the build's, or DIR's. Exit status: 0 done, 1 the
// operation failed (IN unreadable, a file that does not decipher, a text that is not UTF-8, OUT
// unwritable), 2 a wrong command line or no usable passphrase. OUT is written whole or not at all.
// The passphrase never appears in any output.

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace runner {

// `args` are the words after "privacy"; `assets_folder` holds the build's game.json (--assets
// names another).
int run_privacy_command(const std::vector<std::string>& args, const std::filesystem::path& assets_folder,
                        std::ostream& out, std::ostream& err);

// One line for the program's own help.
inline constexpr const char* kPrivacyCommandSummary =
    "wreckfield privacy encrypt|decrypt ...  encipher or decipher a privacy-text file (privacy --help)\n";

}  // namespace runner
