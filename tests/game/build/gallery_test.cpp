// The gallery of docs/screens.md: the two scripts of docs/pictures (gallery.session, the channel
// build's screens, and gallery_store.session, the store build's) run by the program with their
// shots, on a 640 x 360 screen whose pictures are the goldens of tests/fixtures/gallery/, and on
// 1280 x 720 and 2400 x 1080 screens; on every screen at every size no two widgets of one canvas
// cross unless the list below says one is meant to sit on the other, and every text fits its
// rectangle (engine/ui/layout_check.h, which the runner applies to each shot with
// WF_LAYOUT_REPORT=1). After an intended change of a screen:
//     WF_UPDATE_GOLDENS=1 ctest --test-dir build -R 'Gallery'
// and look at tests/fixtures/gallery/*.png before committing them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/media/image_codec.h"
#include "engine/media/raster.h"
#include "golden_image.h"
#include "test_world.h"

namespace {

namespace fs = std::filesystem;

const fs::path kGoldens = fs::path(WF_SOURCE_DIR) / "tests/fixtures/gallery";

// Overlaps that are meant: a widget that is a backdrop to what crosses it.
struct Allowed {
    const char* canvas;
    const char* first;  // a path pattern: "*" is any run of characters
    const char* second;
    const char* why;
};
const std::vector<Allowed> kAllowed = {
    {"MainMenuCanvas", "RoadStripe", "*", "the road across the menu is its backdrop; the columns stand on it"},
    {"VehicleSelectionCanvas", "Showroom/VehicleModel*/Body", "Showroom/VehicleModel*/Body/*Wheel",
     "the drawing of a car: its wheels stick out of its body"},
};

bool matches(const std::string& pattern, const std::string& text) {
    std::string expression;
    for (char c : pattern)
        expression += c == '*' ? std::string(".*")
                               : std::regex_replace(std::string(1, c), std::regex(R"([.^$|()\[\]{}+?\\])"), R"(\$&)");
    return std::regex_match(text, std::regex(expression));
}

bool allowed(const std::string& finding) {
    static const std::regex overlap(R"(overlap (\S+): (.+) / (.+))");
    std::smatch m;
    if (!std::regex_match(finding, m, overlap)) return false;
    for (const Allowed& a : kAllowed)
        if (m[1] == a.canvas && ((matches(a.first, m[2]) && matches(a.second, m[3])) ||
                                 (matches(a.first, m[3]) && matches(a.second, m[2]))))
            return true;
    return false;
}

// Runs both scripts on a `size` screen with their shots in `shots`.
void run_gallery(const std::string& size, const fs::path& shots, const fs::path& data) {
    for (const char* script : {"gallery.session", "gallery_store.session"}) {
        const std::string command = std::string("cd ") + WF_SOURCE_DIR + " && WF_LAYOUT_REPORT=1 " + WF_BINARY_DIR +
                                    "/runner/wreckfield play docs/pictures/" + script + " --fresh --data " +
                                    (data / script).string() + " --screen " + size + " --shots " + shots.string() +
                                    " > " + (shots / (std::string(script) + ".log")).string() + " 2>&1";
        fs::create_directories(shots);
        ASSERT_EQ(std::system(command.c_str()), 0) << script << " at " << size << ": see " << shots;
    }
}

std::vector<fs::path> shots_in(const fs::path& folder) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().extension() == ".png") out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

void expect_clean_layouts(const fs::path& folder, const std::string& size) {
    for (const fs::path& shot : shots_in(folder)) {
        fs::path report = shot;
        report.replace_extension(".layout.txt");
        std::ifstream in(report);
        ASSERT_TRUE(in) << "no layout report beside " << shot;
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && !allowed(line)) ADD_FAILURE() << size << " " << shot.stem().string() << ": " << line;
    }
}

engine::Raster read_png(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    engine::DecodedImage image;
    std::string error;
    EXPECT_TRUE(engine::decode_image(bytes, engine::Raster::max_side, image, error)) << file << ": " << error;
    engine::Raster raster(image.width, image.height, {0, 0, 0, 255});
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            raster.blend(x, y, image.pixels[std::size_t(y) * std::size_t(image.width) + std::size_t(x)]);
    return raster;
}

// Every screen of the gallery, the names the scripts give them; a script that stops giving one
// is caught here as well as one that gives a new one without a golden.
const std::set<std::string> kScreens = {
    "entry",           "entry_loading",  "entry_pause",    "menu_welcome",  "menu_daily_reward", "menu",
    "menu_settings",   "menu_privacy",   "menu_mode",      "menu_shop",     "menu_exit",         "gif_scene",
    "full_screen",     "reminder",       "reminder_pause", "vehicles",      "vehicle_locked",    "not_enough_money",
    "level_selection", "level_chosen",   "level_loading",  "level_mission", "level_running",     "level_pause",
    "level_reminder",  "level_complete", "level_failed",   "game_over",     "consent",           "consent_ticked",
    "store_menu",      "store_privacy"};

TEST(Gallery, EveryScreenMatchesItsGoldenAndItsLayoutHolds) {
    wf_test::TemporaryFolder work;
    const fs::path shots = work.path() / "640x360";
    run_gallery("640x360", shots, work.path() / "phones");
    std::set<std::string> made;
    for (const fs::path& shot : shots_in(shots)) {
        made.insert(shot.stem().string());
        wf_test::expect_matches_golden(read_png(shot), shot.stem().string(), kGoldens);
    }
    EXPECT_EQ(made, kScreens);
    expect_clean_layouts(shots, "640x360");
}

TEST(Gallery, OnTheWideAndTheCommonScreenEveryLayoutHolds) {
    for (const char* size : {"1280x720", "2400x1080"}) {
        wf_test::TemporaryFolder work;
        run_gallery(size, work.path() / size, work.path() / "phones");
        EXPECT_EQ(shots_in(work.path() / size).size(), kScreens.size()) << size;
        expect_clean_layouts(work.path() / size, size);
        // Every shot is the phone's screen, a level's too (its top-down view under the interface).
        for (const fs::path& shot : shots_in(work.path() / size)) {
            const engine::Raster picture = read_png(shot);
            EXPECT_EQ(std::to_string(picture.width()) + "x" + std::to_string(picture.height()), size) << shot;
        }
    }
}

}  // namespace
