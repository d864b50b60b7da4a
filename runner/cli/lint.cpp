// `wreckfield lint [--assets DIR]`: the strict check of the content, alone, for editors and CI.

#include <ostream>

#include "game/build/content_check.h"
#include "runner/cli/phone.h"
#include "runner/cli/subcommands.h"

namespace runner {

int lint(const LintOptions& options, std::ostream& out, std::ostream&) {
    const std::filesystem::path assets = assets_folder_or_default(options.assets_folder);
    const std::vector<game::ContentProblem> problems = game::check_content(assets);
    for (const game::ContentProblem& p : problems) out << p.text() << '\n';
    if (problems.empty()) {
        // The check reads the scene files as well as game.json; say both were looked at.
        out << assets.string() << ": no problems in game.json and scenes/\n";
        return 0;
    }
    out << problems.size() << (problems.size() == 1 ? " problem\n" : " problems\n");
    return 2;
}

}  // namespace runner
