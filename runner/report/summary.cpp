/*
 * Prints a session's closing summary: the money and unlocked level from the settings store in the
 * data folder, then the launches, and the host calls and analytics events counted by name from the
 * trace. A store that cannot be read costs one line saying so, and the rest still follows.
 */
#include "runner/report/summary.h"

#include <map>
#include <ostream>

#include "engine/io/settings_store.h"
#include "game/shared/settings_keys.h"
#include "runner/report/report_text.h"

namespace runner {

void print_summary(const SessionResult& result, const std::filesystem::path& data_folder, std::ostream& out) {
    // Ordered maps, so the names print in byte order and not in the order they first came.
    std::map<std::string, int> calls, analytics;
    for (const auto& e : result.trace) {
        if (e.kind == engine::TraceKind::HostCall) ++calls[e.name];
        if (e.kind == engine::TraceKind::Analytics) ++analytics[e.name];
    }
    out << "\nsummary\n";
    try {
        engine::SettingsStore store((data_folder / "settings.db").string());
        out << "  money: " << store.get_int(shared::keys::TotalEarning) << '\n';
        out << "  unlocked level: " << store.get_int(shared::keys::UnlockedLevel) << '\n';
    } catch (const std::exception& e) {
        out << "  settings store unreadable: " << e.what() << '\n';
    }
    out << "  launches: " << result.launches << '\n';
    out << "  host calls:";
    if (calls.empty()) out << " none";
    out << '\n';
    for (const auto& [method, n] : calls) out << "    " << valid_utf8(method) << " × " << n << '\n';
    out << "  analytics events:";
    if (analytics.empty()) out << " none";
    out << '\n';
    for (const auto& [name, n] : analytics) out << "    " << valid_utf8(name) << " × " << n << '\n';
}

}  // namespace runner
