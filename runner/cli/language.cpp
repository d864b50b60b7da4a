// `wreckfield commands`: the script language as the registry holds it.

#include <ostream>

#include "runner/cli/subcommands.h"
#include "runner/script/command_registry.h"

namespace runner {

int list_language(std::ostream& out) {
    // Commands and expectations both print through this lambda, which keeps the two lists in one
    // shape: synopsis indented by two spaces, summary below it by six. Entries keep the registry's
    // order, since nothing here sorts them.
    const auto entry = [&out](const std::string& synopsis, const std::string& summary) {
        out << "  " << synopsis << '\n' << "      " << summary << '\n';
    };
    out << "commands (one a line; docs/session-scripts.md tells more)\n";
    for (const CommandSpec* c : all_commands()) entry(c->synopsis, c->summary);
    out << "expectations (after expect or wait-for)\n";
    for (const ExpectationSpec* e : all_expectations()) entry(e->synopsis, e->summary);
    return 0;
}

}  // namespace runner
