#include "runner/session/phone_folder.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace runner {

fs::path default_data_folder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "wreckfield" / "phone";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "wreckfield" / "phone";
    return fs::temp_directory_path() / "wreckfield-phone";
}

namespace {

// A data folder this program made holds this file, so --fresh knows it may empty the folder.
constexpr const char* kPhoneMarker = ".wreckfield-phone";

bool write_marker(const fs::path& folder, std::string& error) {
    std::ofstream(folder / kPhoneMarker) << "a simulated phone of wreckfield; `--fresh` empties this folder\n";
    if (!fs::is_regular_file(folder / kPhoneMarker)) {
        error = "cannot write to the data folder " + folder.string();
        return false;
    }
    return true;
}

}  // namespace

int prepare_data_folder(const fs::path& folder, bool fresh, std::string& error) {
    std::error_code ec;
    if (!fs::exists(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec) {
            error = "cannot create the data folder " + folder.string() + ": " + ec.message();
            return 3;
        }
        return write_marker(folder, error) ? 0 : 3;
    }
    if (!fs::is_directory(folder, ec)) {
        error = "the data folder " + folder.string() + " is not a folder";
        return 2;
    }
    const bool empty = fs::is_empty(folder, ec);
    const bool marked = fs::exists(folder / kPhoneMarker, ec);
    if (fresh && !empty && !marked) {
        error = "--fresh empties only a folder that holds nothing or a phone of this program, and " + folder.string() +
                " holds other files (it has no " + kPhoneMarker + "); empty it yourself or choose another --data";
        return 2;
    }
    if (fresh && !empty) {
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            fs::remove_all(entry.path(), ec);
            if (ec) {
                error = "cannot empty the data folder " + folder.string() + ": " + ec.message();
                return 3;
            }
        }
        if (ec) {
            error = "cannot empty the data folder " + folder.string() + ": " + ec.message();
            return 3;
        }
    }
    if (empty || fresh) return write_marker(folder, error) ? 0 : 3;
    return 0;
}

fs::path scratch_folder() {
    if (const char* tmpdir = std::getenv("TMPDIR"); tmpdir && *tmpdir) return fs::temp_directory_path();
    // A phone of a check lives for one script; on a disk, the settings store's waits for each of its
    // writes to be durable (fsync) are most of a script's time, and they queue behind each other when
    // scripts run side by side. In memory they cost nothing, so /dev/shm is taken when it is memory
    // that this user may write, with room to spare.
    constexpr long kTmpfsMagic = 0x01021994;
    constexpr unsigned long long kRoom = 1ull << 30;
    struct statfs kind {};
    struct statvfs room {};
    if (::statfs("/dev/shm", &kind) == 0 && kind.f_type == kTmpfsMagic && ::statvfs("/dev/shm", &room) == 0 &&
        (unsigned long long)room.f_bavail * room.f_frsize >= kRoom && ::access("/dev/shm", W_OK | X_OK) == 0)
        return "/dev/shm";
    return fs::temp_directory_path();
}

fs::path make_temp_folder() {
    std::string pattern = (scratch_folder() / "wreckfield-check-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return {};
    return pattern;
}

}  // namespace runner
