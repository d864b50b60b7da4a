#include "game/build/content_check.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "game/ad_networks/ad_layer_settings.h"
#include "game/build/content.h"
#include "game/channel_ads/framework_settings.h"
#include "game/frontend/frontend_content.h"
#include "game/gameplay/gameplay_content.h"
#include "game/gameplay/gameplay_content_rules.h"
#include "game/promotion/promotion_config.h"

namespace game {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Across sections: vehicle n of the shop drives gameplay.player_cars[n].
void check_vehicles_have_cars(const engine::JsonDocument& doc, std::vector<engine::JsonProblem>& out) {
    const json& d = doc.value;
    if (!d.is_object() || !d.contains("frontend") || !d.contains("gameplay")) return;
    const json& frontend = d["frontend"];
    const json& gameplay = d["gameplay"];
    if (!frontend.is_object() || !gameplay.is_object()) return;
    const auto vehicles = frontend.find("vehicles");
    const auto cars = gameplay.find("player_cars");
    if (vehicles == frontend.end() || cars == gameplay.end() || !vehicles->is_array() || !cars->is_array()) return;
    for (std::size_t i = cars->size(); i < vehicles->size(); ++i) {
        const std::string path = "frontend.vehicles[" + std::to_string(i) + "]";
        out.push_back({path, doc.position_of(path),
                       "\"" + path + "\" has no car to drive: vehicle n of the shop drives gameplay.player_cars[n], " +
                           "and there are " + std::to_string(cars->size())});
    }
}

// What the launch's readers say of the document; they stop at their first problem.
std::optional<std::string> readers_refusal(const json& document, const std::string& file) {
    try {
        (void)channel_ads::read_framework_settings(document, file);
        (void)frontend::read_frontend_content(document, file);
        (void)gameplay::read_gameplay_content(document, file);
        (void)ad_networks::read_ad_layer_settings(document, file);
        (void)promotion::PromotionConfig::from_document(document, file);
    } catch (const engine::DataFileError& e) {
        return std::string(e.what());
    }
    return std::nullopt;
}

// `s` with every control character written as an escape (\n, \t, \r, else \xNN, or \u00NN for
// one of U+0080 to U+009F): a key, a value or a folder's name with a line break or an escape
// sequence in it cannot make a problem look like two, or repaint the terminal it is shown on.
std::string escaped(std::string_view s) {
    static const char* const hex = "0123456789abcdef";
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) < 0xA0 &&
            static_cast<unsigned char>(s[i + 1]) >= 0x80) {
            const unsigned char d = static_cast<unsigned char>(s[++i]);
            out += {'\\', 'u', '0', '0', hex[d >> 4], hex[d & 15]};
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c < 0x20 || c == 0x7F) {
            out += {'\\', 'x', hex[c >> 4], hex[c & 15]};
        } else {
            out += char(c);
        }
    }
    return out;
}

// Why a file could not be read, as the messages say it.
std::string why(int error) {
    if (error == EACCES || error == EPERM) return "permission denied";
    return error ? std::strerror(error) : "the read failed";
}
std::string why(const std::error_code& ec) {
    return ec.category() == std::generic_category() || ec.category() == std::system_category() ? why(ec.value())
                                                                                               : ec.message();
}

ContentProblem whole_file(const std::string& file, std::string message) {
    return {file, "", std::nullopt, std::move(message)};
}

}  // namespace

std::string ContentProblem::text() const {
    if (!position) return escaped(file) + ": " + escaped(message);
    return escaped(file) + ":" + std::to_string(position->line) + ":" + std::to_string(position->column) + ": " +
           escaped(message);
}

const engine::JsonSchema& content_schema() {
    static const engine::JsonSchema schema =
        engine::JsonSchema::read(engine::parse_json_document(content_schema_text(), "game.schema.json"));
    return schema;
}

std::vector<ContentProblem> check_content_text(std::string_view text, const std::string& file) {
    engine::JsonDocument doc;
    try {
        doc = engine::parse_json_document(text, file);
    } catch (const engine::JsonSyntaxError& e) {
        return {{file, "", e.position(), e.reason()}};
    }
    std::vector<engine::JsonProblem> problems = content_schema().check(doc);
    gameplay::check_gameplay_rules(doc, problems);
    check_vehicles_have_cars(doc, problems);
    std::stable_sort(problems.begin(), problems.end(), [](const engine::JsonProblem& a, const engine::JsonProblem& b) {
        return std::pair(a.position.line, a.position.column) < std::pair(b.position.line, b.position.column);
    });
    std::vector<ContentProblem> out;
    for (engine::JsonProblem& p : problems) out.push_back({file, std::move(p.path), p.position, std::move(p.message)});
    if (out.empty())
        if (std::optional<std::string> refusal = readers_refusal(doc.value, file)) {
            // Content the schema and the rules let through must be content the game takes; should a
            // reader still refuse it, that is said rather than left for the launch to find.
            const std::string prefix = file + ": ";
            std::string message = refusal->rfind(prefix, 0) == 0 ? refusal->substr(prefix.size()) : *refusal;
            out.push_back(whole_file(file, std::move(message)));
        }
    return out;
}

namespace {

// The scene files, read as a launch reads them with the content: each line of the error is a
// problem, "FILE:LINE:COLUMN: MESSAGE".
void check_scene_files(const fs::path& assets_folder, std::vector<ContentProblem>& out) {
    try {
        load_content(assets_folder);
    } catch (const engine::DataFileError& e) {
        std::istringstream lines(e.what());
        for (std::string line; std::getline(lines, line);) {
            ContentProblem p;
            // FILE:LINE:COLUMN: MESSAGE, the file being a path that may hold colons itself.
            const std::size_t message = line.find(": ");
            const std::string where = line.substr(0, message);
            const std::size_t column_at = where.rfind(':');
            const std::size_t line_at = column_at == std::string::npos ? column_at : where.rfind(':', column_at - 1);
            if (message != std::string::npos && line_at != std::string::npos) {
                try {
                    p.position = engine::TextPosition{std::stoi(where.substr(line_at + 1, column_at - line_at - 1)),
                                                      std::stoi(where.substr(column_at + 1))};
                    p.file = where.substr(0, line_at);
                    p.message = line.substr(message + 2);
                } catch (const std::exception&) {
                    p.position.reset();
                }
            }
            if (!p.position) {
                p.file = assets_folder.string();
                p.message = line;
            }
            out.push_back(std::move(p));
        }
    }
}

}  // namespace

std::vector<ContentProblem> check_content(const fs::path& assets_folder) {
    const std::string folder = assets_folder.string();
    std::error_code ec;
    const fs::file_status folder_status = fs::status(assets_folder, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) return {whole_file(folder, "cannot be read: " + why(ec))};
    if (!fs::exists(folder_status)) return {whole_file(folder, "no such assets folder")};
    if (!fs::is_directory(folder_status))
        return {whole_file(folder, "is not a folder (an assets folder holds game.json)")};
    // The game reads the folder's other files too, so a folder it cannot list or enter is refused
    // here rather than met half way through a launch.
    if (::access(folder.c_str(), R_OK | X_OK) != 0) return {whole_file(folder, "cannot be read: " + why(errno))};
    const fs::path path = assets_folder / "game.json";
    const std::string file = path.string();
    const fs::file_status status = fs::status(path, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) return {whole_file(file, "cannot be read: " + why(ec))};
    if (!fs::exists(status)) return {whole_file(file, "no such file: the assets folder has no game.json")};
    // A pipe or a device would be read for ever, or be something else on every read.
    if (!fs::is_regular_file(status)) return {whole_file(file, "is not a regular file")};
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) return {whole_file(file, "cannot be read: " + why(errno))};
    // Read up to one byte past the limit, whatever size the file says it has: it may grow as it
    // is read, or say 0 as some system files do.
    std::string text;
    char chunk[1 << 16];
    while (text.size() <= kMaxContentBytes && in.read(chunk, sizeof chunk).gcount() > 0)
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
    if (in.bad()) return {whole_file(file, "cannot be read: " + why(errno))};
    if (text.size() > kMaxContentBytes)
        return {whole_file(file, "is more than " + std::to_string(kMaxContentBytes >> 20) +
                                     " MiB, far more than any game's content: is it the right file?")};
    std::vector<ContentProblem> problems = check_content_text(text, file);
    if (problems.empty()) check_scene_files(assets_folder, problems);
    return problems;
}

}  // namespace game
