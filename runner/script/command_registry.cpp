#include "runner/script/command_registry.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <map>

#include "runner/report/report_text.h"
#include "runner/script/commands/launches.h"

namespace runner {

namespace {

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

void register_command(CommandSpec spec) { command_registry().add(std::move(spec)); }
void register_expectation(ExpectationSpec spec) { expectation_registry().add(std::move(spec)); }

const CommandSpec* find_command(std::string_view name) { return command_registry().find(name); }
const ExpectationSpec* find_expectation(std::string_view name) { return expectation_registry().find(name); }
std::vector<const CommandSpec*> all_commands() { return command_registry().all(); }
std::vector<const ExpectationSpec*> all_expectations() { return expectation_registry().all(); }

std::vector<std::string> group_words(std::string_view group) {
    std::vector<std::string> out;
    const std::string prefix = std::string(group) + " ";
    for (const CommandSpec* s : all_commands())
        if (s->name.size() > prefix.size() && s->name.compare(0, prefix.size(), prefix) == 0)
            out.push_back(s->name.substr(prefix.size()));
    return out;
}

namespace {

// The edit distance of two words, for "did you mean" (small words only).
std::size_t distance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

}  // namespace

std::string closest_word(const std::string& word, const std::vector<std::string>& known) {
    std::string best;
    std::size_t best_distance = 3;  // at most two edits away
    for (const std::string& k : known) {
        const std::size_t d = distance(word, k);
        if (d < best_distance && d < std::max<std::size_t>(k.size(), 2)) {
            best = k;
            best_distance = d;
        }
    }
    return best;
}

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
            for (const CommandSpec* s : all_commands()) names.push_back(s->name.substr(0, s->name.find(' ')));
            const std::string near = closest_word(verb, names);
            r.fail("unknown command '" + verb + "'" + (near.empty() ? "" : "; did you mean '" + near + "'?") +
                   " (`wreckfield commands` lists them)");
        }
        const std::string sub = r.word((verb + " command").c_str());
        def = find_command(verb + " " + sub);
        if (!def) {
            const std::string list = join(words);
            const std::string near = closest_word(sub, words);
            r.fail("unknown " + verb + " command '" + sub + "' (" + list + ")" +
                   (near.empty() ? "" : "; did you mean '" + near + "'?"));
        }
    }
    c.spec = def;
    c.data = def->parse(r);
    r.done();
    return c;
}

void check_script(const Script& script, const LaunchSettings& defaults) {
    LaunchSettings settings = defaults;
    if (const auto* launch = script.commands.empty() ? nullptr : script.commands.front().get<commands::Launch>()) {
        settings.platform = launch->platform.value_or(settings.platform);
        settings.flavor = launch->flavor.value_or(settings.flavor);
    }
    std::map<const CommandSpec*, int> first_line;
    for (const Command& c : script.commands) {
        if (!c.spec) continue;
        const std::string where = c.file + ":" + std::to_string(c.line) + ": ";
        if (c.spec->once_per_session) {
            const auto [first, inserted] = first_line.emplace(c.spec, c.line);
            if (!inserted)
                throw ScriptError(where + c.spec->name + " comes once in a session, and line " +
                                  std::to_string(first->second) + " has it already");
        }
        if (c.spec->validate)
            if (const std::string problem = c.spec->validate(c, settings); !problem.empty())
                throw ScriptError(where + problem);
    }
}

const std::string& Command::name() const {
    static const std::string none;
    return spec ? spec->name : none;
}

const std::string& Expectation::name() const {
    static const std::string none;
    return spec ? spec->name : none;
}

}  // namespace runner
