// What the subcommands that launch the game share: the shots folder made before anything runs,
// the phone's data folder made ready, and a script read and checked against its launch.

#include "runner/cli/phone.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <ostream>
#include <system_error>

#include "game/build/content_check.h"
#include "game/build/launch.h"
#include "game/consent/privacy_passphrase.h"
#include "runner/script/command_registry.h"
#include "runner/session/name_catalogue.h"
#include "runner/session/phone_folder.h"

namespace fs = std::filesystem;

namespace runner {

// With no shots folder named this succeeds and leaves the session's own shot fields as they were.
// Otherwise both fields are set, but only once the folder is known to exist, so a failed call
// changes no option.
bool make_shots_folder(PhoneOptions& phone, std::ostream& err) {
    if (phone.shots_folder.empty()) return true;
    std::error_code ec;
    fs::create_directories(phone.shots_folder, ec);
    // A folder that is already there is not an error for create_directories, so running again with
    // the same path works. The second test also refuses a path that exists as something other than
    // a folder.
    if (ec || !fs::is_directory(phone.shots_folder)) {
        err << "cannot make the shots folder " << phone.shots_folder.string() << ": "
            << (ec ? ec.message() : std::string("it is not a folder")) << '\n';
        return false;
    }
    phone.session.shots_folder = phone.shots_folder;
    phone.session.failure_shots_folder = phone.shots_folder;
    return true;
}

namespace {

bool read_passphrase(PhoneOptions& phone, std::ostream& err) {
    if (phone.privacy_passphrase_file.empty()) return true;
    consent::PassphraseResult read = consent::read_privacy_passphrase_file(phone.privacy_passphrase_file);
    if (!read.ok()) {
        err << "--privacy-passphrase-file: " << read.error << '\n';
        return false;
    }
    // The passphrase is moved into a shared const object, so later copies of the options point to
    // this one instead of reading the file again.
    phone.session.privacy_passphrase = std::make_shared<const consent::PrivacyPassphrase>(std::move(*read.passphrase));
    return true;
}

// The film goes to FILE (or, per script and launch, beside it): its folder is made now, and a probe
// file proves it takes files; a folder or device at FILE itself is refused now rather than after
// the whole session.
bool prepare_film(PhoneOptions& phone, std::ostream& err) {
    const fs::path& film = phone.session.film_file;
    if (film.empty()) return true;
    const auto refuse = [&](const std::string& why) {
        err << "cannot write the film " << film.string() << ": " << why << '\n';
        return false;
    };
    std::error_code ec;
    // symlink_status does not follow links, so a symbolic link at the film's path is refused even
    // when it leads to a regular file. A path with nothing there passes, and the error code it may
    // leave is overwritten by create_directories below.
    const fs::file_status status = fs::symlink_status(film, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) return refuse("it is not a file");
    // A bare name such as "film.mp4" has an empty parent path, which create_directories would
    // reject; "." stands for the current folder.
    const fs::path folder = film.parent_path().empty() ? fs::path(".") : film.parent_path();
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder)) return refuse(ec ? ec.message() : std::string("its folder is not a folder"));
    std::string probe = (folder / ".wreckfield-film-XXXXXX").string();
    // mkstemp replaces the X's in the string itself, hence the mutable copy, and creates a file
    // under a name not yet taken, so no existing file is touched. The unlink below needs the
    // changed name.
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) return refuse(std::error_code(errno, std::generic_category()).message());
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

}  // namespace

bool prepare_session_inputs(PhoneOptions& phone, std::ostream& err) {
    // The chain stops at the first failure, so a single reason is printed. A shots folder made
    // before a later step fails stays on disk.
    return make_shots_folder(phone, err) && read_passphrase(phone, err) && prepare_film(phone, err);
}

int ready_phone(PhoneOptions& phone, std::ostream& err) {
    phone.session.data_folder = phone.data_folder.empty() ? default_data_folder() : phone.data_folder;
    std::string error;
    const int status = prepare_data_folder(phone.session.data_folder, phone.fresh, error);
    if (status != 0) err << error << '\n';
    return status;
}

fs::path assets_folder_or_default(const fs::path& given) {
    return given.empty() ? game::default_assets_folder() : given;
}

bool content_ready(const fs::path& assets, std::ostream& err) {
    const std::vector<game::ContentProblem> problems = game::check_content(assets);
    if (problems.empty()) return true;
    err << "the content in " << assets.string() << " is not right (" << problems.size()
        << (problems.size() == 1 ? " problem" : " problems") << "); nothing ran:\n";
    // With 250 problems this prints the first 100 and the line after says "and 150 more"; with
    // exactly 100 all are printed and no such line follows.
    for (std::size_t i = 0; i < problems.size() && i < kShownProblems; ++i) err << problems[i].text() << '\n';
    if (problems.size() > kShownProblems)
        err << "... and " << problems.size() - kShownProblems << " more (wreckfield lint --assets " << assets.string()
            << " lists them all)\n";
    return false;
}

LaunchSettings launch_settings(const SessionOptions& session) { return {session.platform, session.flavor}; }

// Reading happens inside the try, so a script that does not parse and one that fails its check end
// the same way: a line on the error stream and nullopt. Exceptions of other types pass through to
// the caller.
std::optional<Script> checked_script(const std::function<Script()>& read, const SessionOptions& session,
                                     std::ostream& err, std::string* error) {
    try {
        Script script = read();
        check_script(script, launch_settings(session), name_catalogue(session));
        return script;
    } catch (const ScriptError& e) {
        err << "script error: " << e.what() << '\n';
        if (error) *error = e.what();
        return std::nullopt;
    }
}

}  // namespace runner
