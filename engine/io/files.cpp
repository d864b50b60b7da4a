/*
 * Wraps the POSIX file calls so that whole files are read, replaced and removed, with errors
 * raised as exceptions that name the path. A write fills a temporary, syncs it, closes it, renames
 * it over the target and then syncs the folder; that order is what makes the replacement atomic
 * and durable. The text and line functions are thin layers over the byte-level ones. Nothing is
 * kept in memory between calls, and the writer and the cleanup agree only through the naming
 * pattern of temporaries.
 */
#include "engine/io/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace engine {

namespace files {

namespace {

// The error number is a parameter so that a caller can save errno before a close or unlink
// overwrites it.
[[noreturn]] void fail(const std::string& what, const std::filesystem::path& path, int error) {
    throw std::runtime_error(what + " '" + path.string() + "': " + std::strerror(error));
}

// Reads the whole file; `Out` is a byte vector or a string.
template <typename Out>
Out read_whole(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        fail("cannot open file", path, errno);
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        fail("cannot read file", path, error);
    }
    // A folder also opens read-only, and a pipe has no useful size. The check uses the open
    // descriptor, so it describes the very file that will be read.
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        throw std::runtime_error("cannot read file '" + path.string() + "': not a regular file");
    }
    Out out;
    out.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    // The size from fstat is only a first guess. For a 10-byte file the first read returns 10, the
    // buffer grows to 4106, the next read returns 0 and ends the loop, and the final resize trims
    // back to 10.
    for (;;) {
        if (done == out.size()) {
            // The file may have grown since fstat; read on until the end.
            out.resize(out.size() + 4096);
        }
        const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
        // A signal arrived before any byte was transferred, so the same read is simply repeated.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            fail("cannot read file", path, error);
        }
        if (n == 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // Drops the spare room, and also the unread tail if the file shrank after fstat.
    out.resize(done);
    return out;
}

// A single write may accept only part of the data, so the pointer and size move on by what was
// taken. On failure the descriptor stays open; closing it is the caller's job.
void write_fully(int fd, const std::uint8_t* data, std::size_t size, const std::filesystem::path& temporary) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            fail("cannot write file", temporary, errno);
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

// A rename or unlink changes the folder's entries, which syncing the file alone does not cover.
void sync_folder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        fail("cannot open folder", folder, errno);
    }
    const int result = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (result != 0) {
        fail("cannot sync folder", folder, error);
    }
}

}  // namespace

bool is_temporary_name(std::string_view name) {
    // "." + at least one character + "." + six random characters + ".tmp"
    constexpr std::size_t random_length = 6;
    // The tail is 1 + 6 + 4 = 11 characters, so the shortest match has 13, such as
    // ".a.Ab12Cd.tmp", whose second dot sits at index 13 - 11 = 2.
    const std::size_t tail = 1 + random_length + temporary_suffix.size();
    if (name.size() < 1 + 1 + tail || name.front() != '.' || !name.ends_with(temporary_suffix)) {
        return false;
    }
    if (name[name.size() - tail] != '.') {
        return false;
    }
    const std::string_view random = name.substr(name.size() - tail + 1, random_length);
    for (const char c : random) {
        const bool letter_or_digit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letter_or_digit) {
            return false;
        }
    }
    // The writer refuses "." and ".." as targets, so no temporary of its own can carry them.
    const std::string_view target = name.substr(1, name.size() - tail - 1);
    return target != "." && target != "..";
}

std::size_t remove_leftover_temporaries(const std::filesystem::path& folder) {
    std::size_t removed = 0;
    std::error_code error;
    // If the folder cannot be opened, the error code form yields an end iterator, the loop does
    // not run and the result is 0.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // symlink_status: a link named like a temporary is not one of ours.
        std::error_code status_error;
        if (!is_temporary_name(name) || !entry.is_regular_file(status_error) || entry.is_symlink(status_error)) {
            continue;
        }
        // A file that cannot be removed is passed over and not counted.
        if (::unlink(entry.path().c_str()) == 0) {
            ++removed;
        }
    }
    return removed;
}

bool remove_durably(const std::filesystem::path& path) {
    if (::unlink(path.c_str()) != 0) {
        if (errno == ENOENT) {
            return false;
        }
        fail("cannot remove file", path, errno);
    }
    // A bare file name has no parent path; its entry lives in the current folder.
    sync_folder(path.has_parent_path() ? path.parent_path() : std::filesystem::path("."));
    return true;
}

// stat follows links, so a link to a regular file counts. A folder gives false, and so does any
// failure of stat.
bool exists(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::vector<std::uint8_t> read_all_bytes(const std::filesystem::path& path) {
    return read_whole<std::vector<std::uint8_t>>(path);
}

std::string read_all_text(const std::filesystem::path& path) { return read_whole<std::string>(path); }

std::vector<std::string> read_all_lines(const std::filesystem::path& path) {
    const std::string text = read_all_text(path);
    std::vector<std::string> lines;
    std::size_t start = 0;
    // "a\r\nb\n" gives "a" and "b": start goes 0, 3, 5 and stops at the size. An empty text gives
    // no lines.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

void write_all_bytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    // The temporary shares the target's folder because rename cannot cross file systems.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    const std::string name = path.filename().string();
    if (name.empty() || name == "." || name == "..") {
        throw std::runtime_error("cannot write file '" + path.string() + "': not a file name");
    }

    // mkostemps overwrites the six X characters in place, so afterwards this string holds the real
    // name.
    std::string pattern = (folder / ("." + name + ".XXXXXX")).string();
    pattern += temporary_suffix;
    // mkostemps opens with O_CREAT | O_EXCL, so the temporary is ours alone.
    const int fd = ::mkostemps(pattern.data(), static_cast<int>(temporary_suffix.size()), O_CLOEXEC);
    if (fd < 0) {
        fail("cannot create a temporary file in", folder, errno);
    }
    const std::filesystem::path temporary = pattern;
    try {
        // mkostemps creates the file readable by its owner only; fchmod sets the mode regardless
        // of the umask.
        if (::fchmod(fd, 0644) != 0) {
            fail("cannot set permissions of", temporary, errno);
        }
        write_fully(fd, bytes.data(), bytes.size(), temporary);
        // Must come before the rename, or a power loss could leave the target's name on data that
        // never reached the disk.
        if (::fsync(fd) != 0) {
            fail("cannot sync file", temporary, errno);
        }
    } catch (...) {
        ::close(fd);
        ::unlink(temporary.c_str());
        throw;
    }
    // Closing can still report a write error, so the target is not replaced until it succeeds. It
    // sits outside the try block, whose handler would close the descriptor a second time.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        fail("cannot write file", temporary, error);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        fail("cannot replace file", path, error);
    }
    // Makes the rename itself survive a power loss.
    sync_folder(folder);
}

void write_all_text(const std::filesystem::path& path, std::string_view text) {
    write_all_bytes(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void create_folders(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        throw std::runtime_error("cannot create folder '" + folder.string() + "': " + error.message());
    }
    if (!std::filesystem::is_directory(folder, error)) {
        throw std::runtime_error("cannot create folder '" + folder.string() + "': a file is in the way");
    }
}

// Judges the name by its text alone, without touching the disk.
std::filesystem::path resolve_inside(const std::filesystem::path& folder, std::string_view relative) {
    const std::filesystem::path part(relative);
    if (relative.empty() || part.is_absolute()) {
        throw std::runtime_error("'" + std::string(relative) + "' is not a name inside '" + folder.string() + "'");
    }
    // Depth may never drop below zero, even briefly: "a/../b" runs 1, 0, 1 and passes, while
    // "a/../../b" reaches -1 at the second ".." and is refused.
    int depth = 0;
    for (const auto& element : part) {
        if (element == "..") {
            --depth;
        } else if (element != "." && !element.empty()) {
            ++depth;
        }
        if (depth < 0) {
            throw std::runtime_error("'" + std::string(relative) + "' climbs out of '" + folder.string() + "'");
        }
    }
    return folder / part;
}

}  // namespace files

DataFolders DataFolders::for_launch(const std::filesystem::path& data, const std::filesystem::path& assets) {
    return DataFolders{std::filesystem::absolute(data / "persistent").lexically_normal(),
                       std::filesystem::absolute(assets / "StreamingAssets").lexically_normal()};
}

std::string DataFolders::streaming_assets_url() const {
    // An absolute path starts with "/", so "file://" + path is the "file:///..." form.
    return "file://" + std::filesystem::absolute(streaming_assets).string();
}

}  // namespace engine
