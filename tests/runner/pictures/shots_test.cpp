// Pictures of a session (the lines of `shot` and its unsafe names are in script/script_test.cpp): the
// file names made from a script's path, the shots of failed steps named in their reports, the film, and the same bytes for the
// same seed and script. What the pictures show is tested with the renderer and the top-down view.

#include "runner/pictures/shots.h"
#include "runner/report/check_report.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/gif/gif_decoder.h"
#include "runner/script/command_registry.h"
#include "runner/script/script.h"
#include "runner/session/check_runner.h"
#include "runner/session/session.h"
#include "test_world.h"

namespace fs = std::filesystem;

namespace {

// Reads the file in binary mode, because the tests compare files byte for byte and a text mode
// could translate line ends. A file that cannot be opened gives an empty vector rather than an
// error, so callers check that the file exists or decodes before they rely on its bytes.
std::vector<std::uint8_t> bytes_of(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Looks at the three letters after the signature's first byte; the size test comes first, so an
// empty or very short file answers false instead of being indexed past its end.
bool is_png(const fs::path& file) {
    const std::vector<std::uint8_t> b = bytes_of(file);
    return b.size() > 8 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G';
}

// Paths are relative to the folder and use forward slashes, so the expected lists read the same on
// every platform. Only regular files are listed: an empty subfolder does not show, and a folder
// that does not exist gives an empty list.
std::vector<std::string> files_in(const fs::path& folder) {
    std::vector<std::string> names;
    if (!fs::exists(folder)) return names;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) names.push_back(e.path().lexically_relative(folder).generic_string());
    // Directory iteration has no fixed order; sorting lets the tests compare whole lists. The
    // order is by name, not by when a shot was taken: "again" comes before "entry".
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ShotFiles, AScriptsPathBecomesOneSafeWord) {
    const fs::path here = fs::current_path();
    // Only the .session ending is dropped, so "d.txt" keeps its own. A path under the working
    // directory is made relative to it, while one elsewhere keeps its leading slash as "_".
    // Replacement goes byte by byte: two Chinese characters of three UTF-8 bytes each become six
    // underscores. Long words are cut at 120 characters.
    const std::pair<std::string, std::string> cases[] = {
        {"menu.session", "menu"},
        {"tests/sessions/level_won.session", "tests_sessions_level_won"},
        {"../x.session", "_._x"},
        {"./tests/sessions/level_won.session", "tests_sessions_level_won"},  // the same script, the same word
        {"tests//sessions/./level_won.session", "tests_sessions_level_won"},
        {"a b/c;d.txt", "a_b_c_d.txt"},
        {"菜单.session", "______"},
        {(here / "sub" / "s.session").string(), "sub_s"},
        {"/elsewhere/s.session", "_elsewhere_s"},
        {std::string(200, 'a') + ".session", std::string(120, 'a')},
    };
    for (const auto& [path, word] : cases) EXPECT_EQ(runner::script_word(path), word) << path;
    EXPECT_EQ(runner::failure_shot_file("out", "tests/a.session", 12), fs::path("out") / "tests_a-line12.png");
    // Under check each script's shots get a folder, and its film a name, of their own.
    runner::SessionOptions options;
    options.shots_folder = "shots";
    options.film_file = fs::path("out") / "film.gif";
    // Changes the options in place: the script's word becomes a subfolder of the shots folder, but
    // goes before the extension in the film's name.
    runner::per_script_pictures(options, "tests/a.session");
    EXPECT_EQ(options.shots_folder, fs::path("shots") / "tests_a");
    EXPECT_EQ(options.film_file, fs::path("out") / "film-tests_a.gif");
    // Empty paths mean that no pictures were asked for, and they must stay empty; adding the
    // script's word to them would turn the pictures on.
    runner::SessionOptions none;
    runner::per_script_pictures(none, "tests/a.session");
    EXPECT_TRUE(none.shots_folder.empty());
    EXPECT_TRUE(none.film_file.empty());
}

// Plays a script given as text and keeps the session's output in m_out for the tests to search.
// The script is always called "pictures.session", which is why shots of failed steps are named
// pictures-lineN.png.
class SessionPictures : public ::testing::Test {
protected:
    runner::SessionResult play(const std::string& text, runner::SessionOptions options, const fs::path& phone) {
        options.data_folder = phone;
        options.format = runner::TraceFormat::Text;
        // Drops the output of an earlier play, since a test may play more than once and must
        // search only the latest run.
        m_out.str({});
        return runner::run_session(runner::parse_script(text, "pictures.session"), options, m_out);
    }
    std::ostringstream m_out;
};

const char* const kMenuScript =
    "launch seed=7\n"
    "frames 1\n"
    "shot entry\n"
    "press StartButton\n"
    "wait-for scene MainMenu within 10\n"
    "expect scene LevelSelection\n"
    "relaunch\n"
    "frames 1\n"
    "shot again\n";

TEST_F(SessionPictures, ShotsAndFailedStepsGoToTheirFoldersAndTheReportNamesTheFile) {
    wf_test::TemporaryFolder phone, out;
    runner::SessionOptions options;
    options.shots_folder = out.path() / "shots";
    options.failure_shots_folder = out.path() / "failed";
    options.screen_width = 320;  // a small phone: the shots take its size
    options.screen_height = 180;
    const runner::SessionResult r = play(kMenuScript, options, phone.path());
    // One entry only, for the failed expect: the wait-for that succeeds adds none. The assertion
    // stops the test before entry 0 is read from an empty list.
    ASSERT_EQ(r.expectations.size(), 1u);
    EXPECT_FALSE(r.expectations[0].passed);
    const fs::path failed = out.path() / "failed" / "pictures-line6.png";
    EXPECT_EQ(r.expectations[0].shot, failed.string());
    EXPECT_NE(runner::step_text(r.expectations[0], {}).find("\n    screenshot: " + failed.string() + "\n"),
              std::string::npos)
        << runner::step_text(r.expectations[0], {});
    // The list is exact, so a stray extra file fails the test as surely as a missing one.
    EXPECT_EQ(files_in(out.path()),
              (std::vector<std::string>{"failed/pictures-line6.png", "shots/again.png", "shots/entry.png"}));
    for (const char* f : {"failed/pictures-line6.png", "shots/again.png", "shots/entry.png"}) {
        const std::vector<std::uint8_t> png = bytes_of(out.path() / f);
        ASSERT_TRUE(is_png(out.path() / f)) << f;
        // The width is a big-endian number at bytes 16 to 19, after the 8-byte signature and the
        // header chunk's length and type, 4 bytes each. For 320 the bytes are 0, 0, 1, 64, and 1
        // << 8 | 64 is 320.
        EXPECT_EQ(png[16] << 24 | png[17] << 16 | png[18] << 8 | png[19], 320) << f << ": the width in its header";
    }
    EXPECT_NE(m_out.str().find("  shot: " + (out.path() / "shots" / "entry.png").string()), std::string::npos);
}

TEST_F(SessionPictures, WithoutFoldersNothingIsWrittenAndTheOutputSaysSo) {
    wf_test::TemporaryFolder phone;
    const fs::path before = fs::current_path();
    const runner::SessionResult r = play(kMenuScript, {}, phone.path());
    ASSERT_EQ(r.expectations.size(), 1u);
    // The step still fails as before; only its picture is absent, so the path is empty and the
    // report has no screenshot line.
    EXPECT_EQ(r.expectations[0].shot, "");
    EXPECT_EQ(runner::step_text(r.expectations[0], {}).find("screenshot"), std::string::npos);
    EXPECT_NE(m_out.str().find("  shot entry: not written (give --shots DIR to keep shots)"), std::string::npos);
    // With no folder given, the shot must not fall back to the working directory.
    EXPECT_FALSE(fs::exists(before / "entry.png"));
}

// The script has no expect line, yet the shot that cannot be taken is recorded as a failed entry
// with its reason. No folder for failure shots is set, so the output folder stays empty.
TEST_F(SessionPictures, ShotsOfAMissingLevelViewAreAFailedStep) {
    wf_test::TemporaryFolder phone, out;
    runner::SessionOptions options;
    options.shots_folder = out.path();
    const runner::SessionResult r = play("launch\nframes 1\nshot outside view\n", options, phone.path());
    ASSERT_EQ(r.expectations.size(), 1u);
    EXPECT_FALSE(r.expectations[0].passed);
    EXPECT_NE(r.expectations[0].report.find("no level is running"), std::string::npos) << r.expectations[0].report;
    EXPECT_TRUE(files_in(out.path()).empty());
}

// A few seconds of level 1 driven by the autopilot, with its shots and its film.
const char* const kLevelScript =
    "launch seed=7\n"
    "set int Level 0\n"
    "frames 1\n"
    "call Zelk_Canvas closeallPanel\n"
    "load GamePlay\n"
    "frames 2\n"
    "shot panel\n"
    "wait-for inactive AdLoadingPanel within 3\n"
    "press MissionStartButton\n"
    "autopilot checkpoints\n"
    "wait-game 3\n"
    "shot driving\n"
    "shot view view\n"
    "expect checkpoints == 99\n";

// The script's last line, the 14th, cannot hold, so the run also yields a failure shot, which goes
// beside the ordinary shots and is compared with them.
TEST_F(SessionPictures, TheSameSeedAndScriptGiveTheSameFilesByteForByte) {
    wf_test::TemporaryFolder a, b;
    for (const fs::path* run : {&a.path(), &b.path()}) {
        runner::SessionOptions options;
        options.shots_folder = *run / "shots";
        options.failure_shots_folder = *run / "shots";
        options.film_file = *run / "film.gif";
        // Each run gets a new data folder, so nothing the first run saved can alter the second.
        wf_test::TemporaryFolder phone;
        const runner::SessionResult r = play(kLevelScript, options, phone.path());
        EXPECT_FALSE(r.crashed) << r.crash_report;
        EXPECT_NE(m_out.str().find("film: " + (*run / "film.gif").string() + " ("), std::string::npos) << m_out.str();
    }
    const std::vector<std::string> names = files_in(a.path());
    // Checked against a fixed list first; otherwise the byte comparison below would pass without
    // comparing anything if no files were written.
    EXPECT_EQ(names, (std::vector<std::string>{"film.gif", "shots/driving.png", "shots/panel.png",
                                               "shots/pictures-line14.png", "shots/view.png"}));
    EXPECT_EQ(files_in(b.path()), names);
    for (const std::string& name : names) EXPECT_EQ(bytes_of(a.path() / name), bytes_of(b.path() / name)) << name;
    // The film holds the panel's picture and then one each 0.1 s of driving.
    const kit::gif::DecodedGif film = kit::gif::decode_gif(bytes_of(a.path() / "film.gif"));
    ASSERT_TRUE(film.ok()) << film.error;
    // Three seconds of game time at one picture each 0.1 s make about 30, besides the panel's.
    EXPECT_GE(film.frames.size(), 30u);
    EXPECT_EQ(film.width, 480);
}

TEST_F(SessionPictures, EachLaunchThatPlaysALevelWritesAFilmOfItsOwn) {
    wf_test::TemporaryFolder phone, out;
    runner::SessionOptions options;
    options.film_file = out.path() / "film.gif";
    const std::string level = "set int Level 0\nload GamePlay\nframes 2\n";
    // Three launches, of which only the second and third load a level. Their films carry the
    // launch's number, so the later one does not overwrite the earlier; the first launch writes no
    // file and says so under the plain name.
    const runner::SessionResult r =
        play("launch\nframes 1\nrelaunch\n" + level + "relaunch\n" + level, options, phone.path());
    EXPECT_FALSE(r.crashed) << r.crash_report;
    EXPECT_EQ(files_in(out.path()), (std::vector<std::string>{"film-launch2.gif", "film-launch3.gif"}));
    EXPECT_NE(
        m_out.str().find("film: no level was played in this launch; " + options.film_file.string() + " not written"),
        std::string::npos)
        << m_out.str();
    // Frozen behind the mission panel: one picture.
    const kit::gif::DecodedGif film = kit::gif::decode_gif(bytes_of(out.path() / "film-launch2.gif"));
    ASSERT_TRUE(film.ok()) << film.error;
    EXPECT_EQ(film.frames.size(), 1u);
}

// Both scripts have the same text and so the same shot name, "entry". With two jobs they may run
// at once, and only the folder made from each script's name keeps one from overwriting the other.
// Failure shots share a folder and are told apart by the script's word in the file name.
TEST(CheckPictures, EachScriptKeepsItsShotsApartAndItsFailuresNamedUnderJobs) {
    wf_test::TemporaryFolder out;
    const std::string menu = "launch seed=7\nframes 1\nshot entry\nexpect scene LevelSelection\n";
    std::vector<runner::Script> scripts = {runner::parse_script(menu, "first.session"),
                                           runner::parse_script(menu, "second.session")};
    runner::CheckOptions options;
    options.session.shots_folder = out.path() / "shots";
    options.session.failure_shots_folder = out.path();
    options.jobs = 2;
    std::ostringstream text, err;
    const runner::CheckRun run = runner::run_checks(scripts, options, text, err);
    EXPECT_EQ(run.failed, 2);
    EXPECT_EQ(files_in(out.path()), (std::vector<std::string>{"first-line4.png", "second-line4.png",
                                                              "shots/first/entry.png", "shots/second/entry.png"}));
    EXPECT_NE(text.str().find("screenshot: " + (out.path() / "second-line4.png").string()), std::string::npos)
        << text.str();
}

}  // namespace
