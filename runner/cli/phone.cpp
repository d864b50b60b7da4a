// What the subcommands that launch the game share: the shots folder made before anything runs,
// the phone's data folder made ready, and a script read and checked against its launch.

#include "runner/cli/phone.h"

#include <ostream>
#include <system_error>

#include "game/build/content_check.h"
#include "game/build/launch.h"
#include "runner/script/command_registry.h"
#include "runner/session/phone_folder.h"

namespace fs = std::filesystem;

namespace runner {

bool make_shots_folder(PhoneOptions& phone, std::ostream& err) {
    if (phone.shots_folder.empty()) return true;
    std::error_code ec;
    fs::create_directories(phone.shots_folder, ec);
    if (ec || !fs::is_directory(phone.shots_folder)) {
        err << "cannot make the shots folder " << phone.shots_folder.string() << ": "
            << (ec ? ec.message() : std::string("it is not a folder")) << '\n';
        return false;
    }
    phone.session.shots_folder = phone.shots_folder;
    phone.session.failure_shots_folder = phone.shots_folder;
    return true;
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
    for (std::size_t i = 0; i < problems.size() && i < kShownProblems; ++i) err << problems[i].text() << '\n';
    if (problems.size() > kShownProblems)
        err << "... and " << problems.size() - kShownProblems << " more (wreckfield lint --assets " << assets.string()
            << " lists them all)\n";
    return false;
}

LaunchSettings launch_settings(const SessionOptions& session) { return {session.platform, session.flavor}; }

std::optional<Script> checked_script(const std::function<Script()>& read, const SessionOptions& session,
                                     std::ostream& err, std::string* error) {
    try {
        Script script = read();
        check_script(script, launch_settings(session));
        return script;
    } catch (const ScriptError& e) {
        err << "script error: " << e.what() << '\n';
        if (error) *error = e.what();
        return std::nullopt;
    }
}

}  // namespace runner
