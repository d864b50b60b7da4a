/*
 * Turns the words after "privacy" into one encipher or decipher run over whole files held in
 * memory. The words are parsed first, then the passphrase is obtained, and only then is the input
 * read, so a usage error is reported before any file named as IN or OUT is touched. The result
 * goes to standard output or, through a neighbouring temporary file, to OUT. Each stage that fails
 * prints one reason and returns at once with its exit status.
 */
#include "runner/cli/privacy_command.h"

#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <system_error>

#include "game/build/scene_list.h"
#include "game/consent/privacy_cipher.h"
#include "game/consent/privacy_passphrase.h"

namespace runner {

namespace {

namespace fs = std::filesystem;

// An unscoped enum, so its values convert to the int status that run_privacy_command returns.
enum Exit { Done = 0, Failed = 1, Usage = 2 };

constexpr const char* kUsage =
    "usage: wreckfield privacy encrypt IN OUT [--passphrase-file FILE] [--assets DIR]\n"
    "       wreckfield privacy decrypt IN [OUT] [--passphrase-file FILE] [--assets DIR]\n"
    "\n"
    "encrypt enciphers the UTF-8 text of IN into the privacy-text file OUT; decrypt deciphers the\n"
    "privacy-text file IN into OUT, or to standard output. The passphrase is the setting\n"
    "\"privacy.passphrase\" of the build's game.json (or of DIR/game.json) unless --passphrase-file\n"
    "names a file that holds it.\n"
    "Exit status: 0 done, 1 the operation failed, 2 a wrong command line or no usable passphrase.\n";

struct CommandLine {
    std::string action;
    std::vector<std::string> files;
    fs::path passphrase_file;
    fs::path assets_folder;
    bool help = false;
};

// Parses the words after "privacy"; an error text when they make no command.
std::optional<std::string> parse(const std::vector<std::string>& args, CommandLine& line) {
    // After a bare "--" each remaining word is taken as the action or a file, which lets a file
    // name begin with a dash.
    bool options_end = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (!options_end && a == "--") {
            options_end = true;
        } else if (!options_end && (a == "--help" || a == "-h")) {
            line.help = true;
        } else if (!options_end && a == "--passphrase-file") {
            if (i + 1 == args.size()) return "--passphrase-file needs a file";
            // The increment consumes the value, so the loop does not see it again as a file name,
            // and a value that starts with a dash is accepted.
            line.passphrase_file = args[++i];
        } else if (!options_end && a.starts_with("--passphrase-file=")) {
            line.passphrase_file = a.substr(std::string_view("--passphrase-file=").size());
            if (line.passphrase_file.empty()) return "--passphrase-file needs a file";
        } else if (!options_end && a == "--assets") {
            if (i + 1 == args.size()) return "--assets needs a folder";
            line.assets_folder = args[++i];
        } else if (!options_end && a.starts_with("--assets=")) {
            line.assets_folder = a.substr(std::string_view("--assets=").size());
            if (line.assets_folder.empty()) return "--assets needs a folder";
        } else if (!options_end && a.size() > 1 && a.starts_with('-')) {
            // A lone "-" is too short to count as an option and falls through as an ordinary word;
            // as a file it means a file of that name, not standard input.
            return "unknown option " + a;
        } else if (line.action.empty()) {
            // The first plain word is the action and later ones are files, wherever options stand:
            // "--assets d encrypt a b" gives action "encrypt" and files "a" and "b".
            line.action = a;
        } else {
            line.files.push_back(a);
        }
    }
    // Help waives the checks below, so the action and files may be empty here and the caller must
    // test `help` before using them. An option error met in the loop still wins over help.
    if (line.help) return std::nullopt;
    if (line.action.empty()) return "name an action: encrypt or decrypt";
    if (line.action == "encrypt") {
        if (line.files.size() != 2) return "encrypt takes IN and OUT";
    } else if (line.action == "decrypt") {
        if (line.files.empty() || line.files.size() > 2) return "decrypt takes IN and an optional OUT";
    } else {
        return "unknown action " + line.action + " (encrypt or decrypt)";
    }
    return std::nullopt;
}

// `text` is assigned only on success, so a failed read leaves the caller's string alone.
bool read_file(const fs::path& file, std::string& text) {
    std::error_code ec;
    if (fs::is_directory(file, ec)) return false;  // a folder opens as an empty stream
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // The input stream is tested, not `buffer`: inserting an empty file's stream buffer sets the
    // failbit on `buffer`, yet an empty file is a valid read that gives an empty text.
    if (in.bad()) return false;
    text = std::move(buffer).str();
    return true;
}

// Writes `text` to a file beside `file` and renames it over `file`, so that a failure leaves
// `file` as it was.
bool write_file_whole(const fs::path& file, const std::string& text, std::string& error) {
    // OUT replaces a file of that name, never a folder, a device or a pipe.
    std::error_code there_error;
    const fs::file_status there = fs::status(file, there_error);
    if (fs::exists(there) && !fs::is_regular_file(there)) {
        error = "cannot write " + file.string() + ": it is there and is not a file";
        return false;
    }
    fs::path partial = file;
    // += appends to the name itself ("a.txt" becomes "a.txt.partial"), where /= would add a path
    // component. Staying in the same folder keeps the rename below within one directory.
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        if (out) out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Closing explicitly flushes the buffered bytes while the stream can still be tested; a
        // full disk may show up only here, and the destructor would drop that error.
        if (out) out.close();
        if (!out) {
            std::error_code ignored;
            fs::remove(partial, ignored);
            error = "cannot write " + file.string();
            return false;
        }
    }
    std::error_code ec;
    fs::rename(partial, file, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(partial, ignored);
        error = "cannot write " + file.string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace

int run_privacy_command(const std::vector<std::string>& args, const fs::path& assets_folder, std::ostream& out,
                        std::ostream& err) {
    CommandLine line;
    if (auto problem = parse(args, line)) {
        err << "wreckfield privacy: " << *problem << "\n" << kUsage;
        return Usage;
    }
    if (line.help) {
        out << kUsage;
        return Done;
    }

    const fs::path assets = line.assets_folder.empty() ? assets_folder : line.assets_folder;
    // game.json is required only when it must supply the passphrase; with --passphrase-file the
    // assets folder is not looked at.
    if (line.passphrase_file.empty()) {
        std::error_code ec;
        if (!fs::is_regular_file(assets / "game.json", ec)) {
            err << "wreckfield privacy: "
                << (fs::is_directory(assets, ec) ? "no game.json in " : "no such assets folder ") << assets.string()
                << '\n';
            return Usage;
        }
    }
    consent::PassphraseResult passphrase = line.passphrase_file.empty()
                                               ? consent::privacy_passphrase_setting(game::load_content(assets)->json)
                                               : consent::read_privacy_passphrase_file(line.passphrase_file);
    if (!passphrase.ok()) {
        err << "wreckfield privacy: " << passphrase.error << '\n';
        return Usage;
    }

    // parse has guaranteed at least one file here. IN is read completely before OUT is written, so
    // both may name the same file.
    const fs::path in_file = line.files[0];
    std::string input;
    if (!read_file(in_file, input)) {
        err << "wreckfield privacy: cannot read " << in_file.string() << '\n';
        return Failed;
    }

    // parse admits only two actions, so anything other than "encrypt" is "decrypt".
    const consent::PrivacyCipherResult result = line.action == "encrypt"
                                                    ? consent::encipher_privacy_text(input, *passphrase.passphrase)
                                                    : consent::decipher_privacy_text(input, *passphrase.passphrase);
    if (!result.ok()) {
        err << "wreckfield privacy: " << in_file.string() << ": " << result.error_text() << '\n';
        return Failed;
    }

    // A single file can only mean decrypt without OUT, since encrypt requires two. Flushing before
    // the stream is tested lets a failed write to standard output show in the exit status.
    if (line.files.size() == 1) {
        out.write(result.text.data(), static_cast<std::streamsize>(result.text.size()));
        out.flush();
        return out ? Done : Failed;
    }
    std::string error;
    if (!write_file_whole(line.files[1], result.text, error)) {
        err << "wreckfield privacy: " << error << '\n';
        return Failed;
    }
    return Done;
}

}  // namespace runner
