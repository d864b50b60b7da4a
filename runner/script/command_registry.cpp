/*
 * Holds one table of script commands and one of expectations, and turns a line of script text into
 * a Command through the first table. The tables fill while the program's statics are made. Later
 * lookups hand out pointers into them, and a parsed Command keeps such a pointer as its `desc`.
 * check_script then walks the parsed commands in order and throws at the first one that its launch
 * settings or the build's names rule out.
 */
#include "runner/script/command_registry.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <map>

#include "engine/core/similar_names.h"
#include "runner/report/report_text.h"
#include "runner/script/commands/launches.h"
#include "runner/script/known_names.h"

namespace runner {

namespace {

// Entries sit behind unique_ptr so that their addresses survive growth and sorting of the vector:
// Command::desc keeps such an address, and check_script uses it as a map key.
template <typename Def>
class Registry {
public:
    void add(Def def) {
        for (const auto& s : m_defs) {
            if (s->name == def.name) {
                // Two files claim one name: a fault of the program, found at its start.
                std::fprintf(stderr, "fatal: the script word '%s' is registered twice\n", def.name.c_str());
                std::abort();
            }
        }
        m_defs.push_back(std::make_unique<Def>(std::move(def)));
        // Makes the next all() sort again, so an entry added after a listing still lands in its
        // place.
        m_sorted = false;
    }
    const Def* find(std::string_view name) {
        for (const auto& s : m_defs)
            if (s->name == name) return s.get();
        return nullptr;
    }
    std::vector<const Def*> all() {
        if (!m_sorted) {
            // Registration order across files is not defined; this order is.
            std::stable_sort(m_defs.begin(), m_defs.end(), [](const auto& a, const auto& b) {
                // Names are unique within a table, so this order leaves no ties: two entries that
                // both keep kDefaultOrder are listed by name.
                return a->order != b->order ? a->order < b->order : a->name < b->name;
            });
            m_sorted = true;
        }
        std::vector<const Def*> out;
        for (const auto& s : m_defs) out.push_back(s.get());
        return out;
    }

private:
    std::vector<std::unique_ptr<Def>> m_defs;
    bool m_sorted = false;
};

// Function statics: the registrations run while the program's statics are made, in any order.
Registry<CommandSpec>& command_registry() {
    static Registry<CommandSpec> registry;
    return registry;
}
Registry<ExpectationSpec>& expectation_registry() {
    static Registry<ExpectationSpec> registry;
    return registry;
}

}  // namespace

void register_command(CommandSpec desc) { command_registry().add(std::move(desc)); }
void register_expectation(ExpectationSpec desc) { expectation_registry().add(std::move(desc)); }

const CommandSpec* find_command(std::string_view name) { return command_registry().find(name); }
const ExpectationSpec* find_expectation(std::string_view name) { return expectation_registry().find(name); }
std::vector<const CommandSpec*> all_commands() { return command_registry().all(); }
std::vector<const ExpectationSpec*> all_expectations() { return expectation_registry().all(); }

std::vector<std::string> group_words(std::string_view group) {
    std::vector<std::string> out;
    // The blank belongs to the prefix: group "host" takes `video` from "host video" but nothing
    // from a name that merely begins with those letters.
    const std::string prefix = std::string(group) + " ";
    for (const CommandSpec* s : all_commands())
        if (s->name.size() > prefix.size() && s->name.compare(0, prefix.size(), prefix) == 0)
            out.push_back(s->name.substr(prefix.size()));
    return out;
}

// The first word is tried as a whole name before it is tried as a group, so a command named by one
// word hides a group of the same word. Past the lookups `def` is dereferenced unchecked, which
// relies on r.fail not returning.
Command parse_command(const std::string& text, const std::string& file, int line) {
    ScriptReader r(text, file, line);
    Command c;
    c.file = file;
    c.line = line;
    c.text = text;
    const std::string verb = r.word("command");
    const CommandSpec* def = find_command(verb);
    if (!def) {
        const std::vector<std::string> words = group_words(verb);
        if (words.empty()) {
            std::vector<std::string> names;
            // Group commands offer just their first word here, since that is the word being
            // corrected; a one-word name has no blank and is taken whole.
            for (const CommandSpec* s : all_commands()) names.push_back(s->name.substr(0, s->name.find(' ')));
            const std::string near = engine::closest_name(verb, names);
            r.fail("unknown command '" + verb + "'" + (near.empty() ? "" : "; did you mean '" + near + "'?") +
                   " (`wreckfield commands` lists them)");
        }
        const std::string sub = r.word((verb + " command").c_str());
        def = find_command(verb + " " + sub);
        if (!def) {
            const std::string list = join(words);
            const std::string near = engine::closest_name(sub, words);
            r.fail("unknown " + verb + " command '" + sub + "' (" + list + ")" +
                   (near.empty() ? "" : "; did you mean '" + near + "'?"));
        }
    }
    c.desc = def;
    c.data = def->parse(r);
    r.done();
    return c;
}

std::vector<NameUse> expectation_names(const Expectation& x) {
    return x.desc && x.desc->names ? x.desc->names(x) : std::vector<NameUse>{};
}

void check_script(const Script& script, const LaunchSettings& defaults, const KnownNamesSource& known) {
    LaunchSettings settings = defaults;
    // Launch options count only when the script's first command is a launch; an option that line
    // leaves out keeps its default. The emptiness test must come first, as front() needs an
    // element.
    if (const auto* launch = script.commands.empty() ? nullptr : script.commands.front().get<commands::Launch>()) {
        settings.platform = launch->platform.value_or(settings.platform);
        settings.flavor = launch->flavor.value_or(settings.flavor);
    }
    std::map<const CommandSpec*, int> first_line;
    for (const Command& c : script.commands) {
        if (!c.desc) continue;
        const std::string where = c.file + ":" + std::to_string(c.line) + ": ";
        if (c.desc->once_per_session) {
            const auto [first, inserted] = first_line.emplace(c.desc, c.line);
            if (!inserted)
                throw ScriptError(where + c.desc->name + " comes once in a session, and line " +
                                  std::to_string(first->second) + " has it already");
        }
        if (c.desc->validate)
            if (const std::string problem = c.desc->validate(c, settings); !problem.empty())
                throw ScriptError(where + problem);
        if (!c.desc->names || !known) continue;
        const std::vector<NameUse> uses = c.desc->names(c);
        if (uses.empty()) continue;
        // Asked only once a command has names to check, so a script that names nothing never calls
        // the source.
        const KnownNames* names = known(settings);
        if (!names) continue;
        for (const NameUse& use : uses)
            if (const std::string problem = name_problem(use, *names); !problem.empty())
                throw ScriptError(where + problem);
    }
}

// The result is a reference, so the name of a command without an entry has to be a static that
// outlives the call.
const std::string& Command::name() const {
    static const std::string none;
    return desc ? desc->name : none;
}

const std::string& Expectation::name() const {
    static const std::string none;
    return desc ? desc->name : none;
}

}  // namespace runner
