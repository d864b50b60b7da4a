/*
 * Keeps one table of script commands and one of expectations, filled by registration objects
 * during static initialisation and searched by name afterwards. Parsing a line reads its verb,
 * finds the spec, lets the spec's own parse function fill the Command, and then checks that
 * nothing is left on the line.
 */
#include "app/command_registry.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace app {

namespace {

// Callers keep the plain pointers that find and all hand out, so a spec must never move once it is
// added.
template <typename Spec>
class Registry {
public:
    void add(Spec spec) {
        for (const auto& s : m_specs) {
            if (s->name == spec.name) {
                // Two files claim one name: a fault of the program, found at its start.
                std::fprintf(stderr, "fatal: the script word '%s' is registered twice\n", spec.name.c_str());
                std::abort();
            }
        }
        m_specs.push_back(std::make_unique<Spec>(std::move(spec)));
        // The new spec sits at the end of the vector, so the next all() has to sort again.
        m_sorted = false;
    }
    const Spec* find(std::string_view name) {
        for (const auto& s : m_specs)
            if (s->name == name) return s.get();
        return nullptr;
    }
    std::vector<const Spec*> all() {
        if (!m_sorted) {
            // Registration order across files is not defined; this order is.
            std::stable_sort(m_specs.begin(), m_specs.end(), [](const auto& a, const auto& b) {
                return a->order != b->order ? a->order < b->order : a->name < b->name;
            });
            m_sorted = true;
        }
        std::vector<const Spec*> out;
        for (const auto& s : m_specs) out.push_back(s.get());
        return out;
    }

private:
    // Held by pointer so that growing or sorting the vector moves the pointers and not the specs.
    std::vector<std::unique_ptr<Spec>> m_specs;
    bool m_sorted = false;
};

// Function statics: the registrations run while the program's statics are made, in any order.
Registry<CommandSpec>& commands() {
    static Registry<CommandSpec> registry;
    return registry;
}
Registry<ExpectationSpec>& expectations() {
    static Registry<ExpectationSpec> registry;
    return registry;
}

}  // namespace

CommandRegistration::CommandRegistration(CommandSpec spec) { commands().add(std::move(spec)); }
ExpectationRegistration::ExpectationRegistration(ExpectationSpec spec) { expectations().add(std::move(spec)); }

const CommandSpec* find_command(std::string_view name) { return commands().find(name); }
const ExpectationSpec* find_expectation(std::string_view name) { return expectations().find(name); }
std::vector<const CommandSpec*> all_commands() { return commands().all(); }
std::vector<const ExpectationSpec*> all_expectations() { return expectations().all(); }

// Collects the second words of two-word commands. With a spec named `host video`, the group `host`
// has the prefix `host ` and yields `video`; a spec named just `host` is not longer than the
// prefix and is left out.
std::vector<std::string> group_words(std::string_view group) {
    std::vector<std::string> out;
    const std::string prefix = std::string(group) + " ";
    for (const CommandSpec* s : all_commands())
        if (s->name.size() > prefix.size() && s->name.compare(0, prefix.size(), prefix) == 0)
            out.push_back(s->name.substr(prefix.size()));
    return out;
}

Command parse_command(const std::string& text, const std::string& file, int line) {
    ScriptReader r(text, file, line);
    Command c;
    c.file = file;
    c.line = line;
    c.text = text;
    const std::string verb = r.word("command");
    const CommandSpec* spec = find_command(verb);
    // The single word is looked up first, so a command registered under it wins over a group with
    // the same first word. Only when both lookups fail is the line an error.
    if (!spec) {
        const std::vector<std::string> words = group_words(verb);
        if (words.empty()) r.fail("unknown command '" + verb + "'");
        const std::string sub = r.word((verb + " command").c_str());
        spec = find_command(verb + " " + sub);
        if (!spec) {
            std::string list;
            for (const auto& w : words) list += (list.empty() ? "" : ", ") + w;
            r.fail("unknown " + verb + " command '" + sub + "' (" + list + ")");
        }
    }
    c.spec = spec;
    c.kind = spec->kind;
    // A spec may have no parse function; done() then refuses anything after the verb.
    if (spec->parse) spec->parse(r, c);
    r.done();
    return c;
}

const std::string& Command::name() const {
    // Gives the returned reference something lasting to point to when the command has no spec.
    static const std::string none;
    return spec ? spec->name : none;
}

}  // namespace app
