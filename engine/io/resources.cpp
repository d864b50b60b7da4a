/*
 * Finds resource files by name below one folder and keeps their contents in memory, as text or as
 * parsed JSON. Both loaders ask their own cache first, then locate, then read_file, and store only
 * successes, so a name that failed is looked up again on the next call.
 */
#include "engine/io/resources.h"

#include <fstream>
#include <sstream>

#include "engine/core/log.h"

namespace engine {

namespace {
bool safe_resource_name(std::string_view name) {
    // Names address files below the resources folder only.
    if (name.empty() || name.front() == '/') return false;
    // Compares whole parts, so "a/../b" is refused and "a..b" is not. After the last part, end is
    // the size and start passes it, which ends the loop.
    for (std::size_t start = 0; start <= name.size();) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::string> read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
}  // namespace

std::optional<std::filesystem::path> Resources::locate(std::string_view name,
                                                       std::initializer_list<const char*> extensions) const {
    if (!safe_resource_name(name)) return std::nullopt;
    for (const char* ext : extensions) {
        // The extension is appended, not swapped in: "level.1" becomes "level.1.json".
        std::filesystem::path p = m_folder / (std::string(name) + ext);
        std::error_code ec;
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::load_text(std::string_view name) {
    if (auto it = m_texts.find(name); it != m_texts.end()) return it->second;
    // The first match wins, so "intro.txt" hides "intro.json"; the empty extension lets a name
    // bring its own.
    auto path = locate(name, {".txt", ".json", ".bytes", ""});
    if (!path) return std::nullopt;
    auto text = read_file(*path);
    if (text) m_texts.emplace(std::string(name), *text);
    return text;
}

const nlohmann::json* Resources::load_data(std::string_view name) {
    if (auto it = m_data.find(name); it != m_data.end()) return &it->second;
    auto path = locate(name, {".json"});
    if (!path) return nullptr;
    auto text = read_file(*path);
    if (!text) return nullptr;
    // With exceptions off, bad input comes back as a discarded value, which is logged and never
    // cached.
    nlohmann::json parsed = nlohmann::json::parse(*text, nullptr, false);
    if (parsed.is_discarded()) {
        log_error("data asset '" + std::string(name) + "' is not valid JSON: " + path->string());
        return nullptr;
    }
    return &m_data.emplace(std::string(name), std::move(parsed)).first->second;
}

}  // namespace engine
