/*
 * Runs the file helpers against a real folder on disk: whole-file reads and writes, replacement of
 * a target as a single step, the sweep of leftover temporaries, and the folder and path helpers.
 * The fixture gives each test an empty folder, and a sorted listing of it lets a test state the
 * complete contents, hidden files included. Two tests fork a child whose write fails or is killed
 * part-way; the parent waits for the child to end before it examines what is left. The last test
 * carries a file address from DataFolders through a WebClient, which has to be pumped before the
 * request holds a result.
 */
#include "engine/io/files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "engine/io/web_request.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
protected:
    // The process id keeps test programs running at the same time apart. Clearing the folder first
    // matters when an earlier run with the same id ended before its TearDown.
    void SetUp() override {
        folder = fs::temp_directory_path() / ("wf_files_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Directory iteration has no defined order, hence the sort. Names starting with a dot are
    // listed too, which is what lets the tests notice temporaries.
    std::vector<std::string> names_in_folder() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder;
};

// Without the second term the bytes would repeat every 256 positions, and a misplaced block would
// look right. With it, byte 0 is 0 and byte 4096 is 1; the pattern repeats only after 1 MiB.
std::vector<std::uint8_t> pattern_bytes(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 31 + i / 4096);
    }
    return bytes;
}

TEST_F(FilesTest, WriteThenReadBackAndReplace) {
    const fs::path target = folder / "com.example.game.png";
    EXPECT_FALSE(files::exists(target));
    files::write_all_text(target, "first");
    EXPECT_TRUE(files::exists(target));
    EXPECT_EQ(files::read_all_text(target), "first");

    // Zero bytes inside the data show that the length comes from the vector and not from a
    // terminator.
    const std::vector<std::uint8_t> bytes = {0, 1, 2, 0, 255};
    files::write_all_bytes(target, bytes);
    EXPECT_EQ(files::read_all_bytes(target), bytes);
    EXPECT_EQ(names_in_folder(), std::vector<std::string>{"com.example.game.png"});  // no temporary left
    // The mask drops the setuid, setgid and sticky bits; what remains must be exactly 0644, so
    // group and others can read a replaced file.
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

TEST_F(FilesTest, EmptyFileIsWrittenAndRead) {
    const fs::path target = folder / "empty";
    files::write_all_bytes(target, {});
    EXPECT_TRUE(files::exists(target));
    EXPECT_TRUE(files::read_all_bytes(target).empty());
    EXPECT_TRUE(files::read_all_lines(target).empty());
}

// A newline ends a line rather than separating two, so "a\r\nb\r\n" gives two lines and no empty
// third, while "\n" alone gives one empty line. Text after the last newline still counts as a
// line. Of "\r\r" before a newline only the last is dropped.
TEST_F(FilesTest, LinesSplitOnNewlineAndLoseOneCarriageReturn) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"pkg\n3\n0\n64\n48\n0.1\n0.2", {"pkg", "3", "0", "64", "48", "0.1", "0.2"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {"\n", {""}},
        {"a\r\r\n", {"a\r"}},
        {"no newline", {"no newline"}},
    };
    for (const Case& c : cases) {
        files::write_all_text(folder / "list.txt", c.text);
        EXPECT_EQ(files::read_all_lines(folder / "list.txt"), c.lines) << c.text;
    }
}

TEST_F(FilesTest, ReadingAMissingFileOrAFolderThrowsWithThePath) {
    const fs::path missing = folder / "UserContent.txt";
    // Caught by hand instead of with EXPECT_THROW because the message matters too: it has to name
    // the path and the system's reason.
    try {
        files::read_all_text(missing);
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(missing.string()), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("No such file"), std::string::npos) << error.what();
    }
    // On Linux a folder can be opened for reading and only the read itself fails, so checking the
    // open alone would not be enough for this case.
    EXPECT_THROW(files::read_all_bytes(folder), std::runtime_error);
    EXPECT_THROW(files::read_all_lines(missing), std::runtime_error);
    EXPECT_FALSE(files::exists(folder));  // a folder is not a file
}

TEST_F(FilesTest, WriteIntoAMissingFolderThrowsAndLeavesNothing) {
    // Writing does not create missing parent folders; the empty listing below shows that neither
    // "absent" nor a temporary was made.
    EXPECT_THROW(files::write_all_text(folder / "absent" / "x.png", "data"), std::runtime_error);
    EXPECT_TRUE(names_in_folder().empty());
}

// Runs `body` in a child process and returns its exit status (or the signal that ended it).
template <typename Body>
int in_child(Body body) {
    // The child leaves through _exit, so it never returns into GoogleTest, runs no exit handlers
    // and does not reach TearDown, which would delete the folder under the parent.
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // This is the raw wait status: callers take it apart with WIFEXITED and WEXITSTATUS.
    return status;
}

TEST_F(FilesTest, FailedWriteKeepsTheOldFileAndRemovesItsTemporary) {
    const fs::path target = folder / "pkg_gif_0.png";
    files::write_all_text(target, "old complete content");
    // A file-size limit makes the write fail half-way, as a full disk would.
    const int status = in_child([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        // The limit holds for the child process alone, so the parent can go on writing. SIGXFSZ
        // has to be ignored beforehand: its default action ends the process, whereas ignored it
        // lets the write return an error.
        rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            files::write_all_bytes(target, pattern_bytes(1 << 20));
        } catch (const std::runtime_error& error) {
            // The exit code carries the verdict to the parent: 0 for the expected error, 2 for
            // some other error, 1 when 1 MiB was written despite the 4096-byte limit.
            return std::string(error.what()).find("File too large") != std::string::npos ? 0 : 2;
        }
        return 1;
    });
    // WEXITSTATUS means something only for a child that exited by itself, so a death by signal
    // must stop the test here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(files::read_all_text(target), "old complete content");
    EXPECT_EQ(names_in_folder(), std::vector<std::string>{"pkg_gif_0.png"});
}

TEST_F(FilesTest, KilledWriterLeavesTheTargetAbsentOrComplete) {
    const fs::path target = folder / "com.example.game%fullinster.png";
    // 32 MiB makes each write last long enough for the polling below to catch a temporary in the
    // folder.
    const std::vector<std::uint8_t> content = pattern_bytes(32u << 20);
    const pid_t child = ::fork();
    if (child == 0) {
        try {
            // Removing the target after each write means that every round starts without one, so
            // the kill may find it absent or complete. The loop ends only by an exception or the
            // signal.
            for (;;) {
                files::write_all_bytes(target, content);
                fs::remove(target);
            }
        } catch (...) {}
        ::_exit(1);
    }
    // Kill the writer while one of its temporaries exists, i.e. in the middle of a write.
    bool seen_temporary = false;
    // Up to 2000 looks, a millisecond or more apart, bound the wait to a few seconds if no
    // temporary ever shows up.
    for (int i = 0; i < 2000 && !seen_temporary; ++i) {
        for (const auto& name : names_in_folder()) {
            seen_temporary = seen_temporary || name.ends_with(files::temporary_suffix);
        }
        if (!seen_temporary) {
            ::usleep(1000);
        }
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Asserted only after the kill and the wait, so that a failing run does not leave the endless
    // writer behind.
    ASSERT_TRUE(seen_temporary);

    // The writer can move on between the listing and the kill, so both outcomes are allowed; a
    // partly written target is not.
    if (files::exists(target)) {
        EXPECT_EQ(files::read_all_bytes(target), content);
    }
    for (const auto& name : names_in_folder()) {
        if (name != target.filename()) {
            // A leftover temporary is hidden and never has the target's name.
            EXPECT_TRUE(name.starts_with(".") && name.ends_with(files::temporary_suffix)) << name;
        }
    }
    // The next write of the same target works despite the leftover, and the sweep at the start of
    // a launch takes the leftover away.
    files::write_all_text(target, "fresh");
    EXPECT_EQ(files::read_all_text(target), "fresh");
    files::remove_leftover_temporaries(folder);
    EXPECT_EQ(names_in_folder(), std::vector<std::string>{target.filename().string()});
}

// The form is a dot, a target name that is neither empty nor ".", another dot, six letters or
// digits, then ".tmp". In "..Ab12Cd.tmp" nothing is left for the target once both dots are taken,
// so it is refused. The check works on the name alone and needs no folder.
TEST(TemporaryNameTest, OnlyTheExactFormOfAnAtomicWritesTemporary) {
    struct Case {
        const char* name;
        bool temporary;
    };
    for (const Case& c : {
             Case{".pkg_gif_0.png.Ab12Cd.tmp", true},
             Case{".a.zzzzzz.tmp", true},
             Case{"..hidden.000000.tmp", true},  // the temporary of ".hidden"
             Case{".pkg.png.Ab12C.tmp", false},  // five random characters
             Case{".pkg.png.Ab12Cde.tmp", false},
             Case{"pkg.png.Ab12Cd.tmp", false},    // not hidden
             Case{".pkg.png.Ab1_Cd.tmp", false},   // not a letter or digit
             Case{".pkg.png.Ab12Cd.tmp~", false},  // another suffix
             Case{".pkg.png-Ab12Cd.tmp", false},   // no dot before the random part
             Case{"..Ab12Cd.tmp", false},          // no target name
             Case{"...Ab12Cd.tmp", false},         // "." is no target
             Case{".Ab12Cd.tmp", false},
             Case{".tmp", false},
             Case{"", false},
         }) {
        EXPECT_EQ(files::is_temporary_name(c.name), c.temporary) << c.name;
    }
}

TEST_F(FilesTest, TheSweepRemovesLeftoverTemporariesAndNothingElse) {
    const std::vector<std::string> leftovers = {".pkg_gif_0.png.Ab12Cd.tmp", ".pkg_gif_.txt.q9Z0aB.tmp",
                                                ".com.example.png.XXXXXX.tmp"};
    // Most of these miss the form by one detail. The .linked and .folder names fit it exactly and
    // stay because one is a symbolic link and the other a folder, so the sweep must look at the
    // file type as well as the name.
    const std::vector<std::string> kept = {
        "pkg_gif_0.png", "pkg.png.Ab12Cd.tmp", ".pkg.png.Ab12C.tmp",     ".pkg.png.Ab1_Cd.tmp",
        ".notes",        "settings.db",        ".linked.png.Ab12Cd.tmp", ".folder.png.Ab12Cd.tmp"};
    for (const std::string& name : leftovers) files::write_all_text(folder / name, "cut");
    for (const std::string& name : kept) {
        if (name.starts_with(".linked")) {
            // Gives the link a real target; reading "frame" back at the end shows that the sweep
            // did not follow the link and harm the file behind it.
            files::write_all_text(folder / "pkg_gif_0.png", "frame");
            fs::create_symlink(folder / "pkg_gif_0.png", folder / name);
        } else if (name.starts_with(".folder")) {
            fs::create_directory(folder / name);
            files::write_all_text(folder / name / "inside", "x");
        } else if (!fs::exists(folder / name)) {
            files::write_all_text(folder / name, "mine");
        }
    }
    // The return value counts the files removed, three here.
    EXPECT_EQ(files::remove_leftover_temporaries(folder), leftovers.size());
    std::vector<std::string> expected = kept;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names_in_folder(), expected);
    EXPECT_EQ(files::read_all_text(folder / "pkg_gif_0.png"), "frame");
    EXPECT_TRUE(fs::exists(folder / ".folder.png.Ab12Cd.tmp" / "inside"));
    // A folder that is not there has nothing to sweep.
    EXPECT_EQ(files::remove_leftover_temporaries(folder / "missing"), 0u);
}

TEST_F(FilesTest, RemovingDurablyTakesTheFileAndToleratesAMissingOne) {
    files::write_all_text(folder / "pkg_gif_.txt", "list");
    EXPECT_TRUE(files::remove_durably(folder / "pkg_gif_.txt"));
    EXPECT_FALSE(files::remove_durably(folder / "pkg_gif_.txt"));
    EXPECT_TRUE(names_in_folder().empty());
    // std::filesystem::remove would delete an empty folder without complaint, so this refusal has
    // to come from the helper itself.
    fs::create_directory(folder / "a_folder");
    EXPECT_THROW(files::remove_durably(folder / "a_folder"), std::runtime_error);
}

TEST_F(FilesTest, CreateFoldersMakesEveryParent) {
    const fs::path nested = folder / "a" / "b" / "c";
    files::create_folders(nested);
    EXPECT_TRUE(fs::is_directory(nested));
    files::create_folders(nested);  // existing is fine
    files::write_all_text(folder / "file", "x");
    // A plain file in the way is an error, whether it is the last part of the path or a parent of
    // it.
    EXPECT_THROW(files::create_folders(folder / "file"), std::runtime_error);
    EXPECT_THROW(files::create_folders(folder / "file" / "below"), std::runtime_error);
}

TEST(ResolveInsideTest, NamesFromOutsideStayInTheFolder) {
    const fs::path base = "/data/StreamingAssets";
    for (const char* inside : {"gif.gif", "promo/gif.gif", "./gif.gif", "a/../gif.gif"}) {
        // Path comparison is by elements and does not normalise, so "a/../gif.gif" has to come
        // back with its ".." still in it.
        EXPECT_EQ(files::resolve_inside(base, inside), base / inside) << inside;
    }
    // What counts is where the steps lead: "a/../../x" goes one down, then two up, and ends above
    // the base. An absolute name would replace the base when joined with "/", and an empty name is
    // refused as well.
    for (const char* outside : {"", "../persistent/x", "/etc/passwd", "a/../../x", "promo/../../.."}) {
        EXPECT_THROW(files::resolve_inside(base, outside), std::runtime_error) << outside;
    }
}

TEST_F(FilesTest, DataFoldersAndTheStreamingAssetsAddress) {
    const DataFolders folders = DataFolders::for_launch(folder / "data", folder / "assets");
    EXPECT_EQ(folders.persistent, folder / "data" / "persistent");
    EXPECT_EQ(folders.streaming_assets, folder / "assets" / "StreamingAssets");
    EXPECT_EQ(folders.streaming_assets_url(), "file://" + (folder / "assets" / "StreamingAssets").string());
    EXPECT_TRUE(folders.streaming_assets_url().starts_with("file:///"));

    files::create_folders(folders.streaming_assets);
    files::write_all_text(folders.streaming_assets / "abcConsentS1.jpg", "picture");
    // Both the helper's address and "file:///" glued to the folder path read the file.
    WebRequestSettings settings;
    settings.local_folders = {folders.streaming_assets};
    WebClient client{settings};
    // The folder path is absolute and starts with a slash, so the first address has three slashes
    // after "file:" and the second has four. Both must lead to the same file.
    for (const std::string& url : {folders.streaming_assets_url() + "/abcConsentS1.jpg",
                                   "file:///" + folders.streaming_assets.string() + "/abcConsentS1.jpg"}) {
        auto request = client.get(url);
        // A single pump has to finish a local file; the assertion below guards the reads of the
        // error and text, which belong to a finished request.
        client.pump();
        ASSERT_TRUE(request->is_done());
        EXPECT_EQ(request->error(), "") << url;
        EXPECT_EQ(request->text(), "picture") << url;
    }
}

}  // namespace
}  // namespace engine
