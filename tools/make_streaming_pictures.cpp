// Draws the consent and privacy pictures the build ships in assets/StreamingAssets and writes them
// as JPEG files named with the game id:
//     make_streaming_pictures OUT_FOLDER [GAME_ID]      (GAME_ID: "wreckfield" by default)
// Each picture is an interface laid out on a canvas of the 1280 × 720 reference screen (the same
// places the consent screen's buttons and text fields sit on, see assets/scenes/Consent.json)
// and rendered by the screenshot renderer at half that size, so the files stay small.
// The same program and font give the same files.

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// After <cstdio> and <cstddef>: the header needs FILE and size_t.
#include <jpeglib.h>

#include "engine/core/world.h"
#include "engine/io/files.h"
#include "engine/launch/launch_services.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/screenshot.h"
#include "engine/ui/text.h"

namespace {

namespace fs = std::filesystem;

constexpr int JpegQuality = 82;

constexpr engine::Color Ink{0.93f, 0.94f, 0.96f, 1};
constexpr engine::Color Muted{0.74f, 0.77f, 0.82f, 1};
constexpr engine::Color Backdrop{0.11f, 0.14f, 0.20f, 1};
constexpr engine::Color Accent{0.96f, 0.62f, 0.12f, 1};
constexpr engine::Color Paper{0.98f, 0.98f, 0.97f, 1};
constexpr engine::Color Consented{0.22f, 0.66f, 0.36f, 1};

// A canvas scaled from `reference` onto a screen of `width` × `height`.
struct Sheet {
    engine::World& world;
    engine::Transform& root;
    engine::Vector2 reference;

    // A rectangle given by its centre from the top left of the reference screen.
    engine::GameObject& rect(const char* name, float cx, float cy, float w, float h,
                             engine::Transform* parent = nullptr) {
        engine::GameObject& go = world.create_ui_object(name, parent ? parent : &root);
        engine::RectTransform& r = *go.rect_transform();
        r.set_size(w, h);
        r.set_anchored_position({cx - reference.x / 2, reference.y / 2 - cy});
        return go;
    }
    void box(float cx, float cy, float w, float h, engine::Color colour) {
        rect("Box", cx, cy, w, h).add_component<engine::Image>().set_color(colour);
    }
    void text(const char* caption, float cx, float cy, float w, float h, int size, engine::Color colour,
              engine::TextAnchor align = engine::TextAnchor::MiddleCenter,
              engine::FontStyle style = engine::FontStyle::Normal) {
        engine::Text& t = rect("Text", cx, cy, w, h).add_component<engine::Text>();
        t.set_text(caption);
        t.set_font_size(size);
        t.set_color(colour);
        t.set_alignment(align);
        t.set_font_style(style);
    }
};

void write_jpeg(const engine::Raster& raster, const fs::path& file) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(raster.width());
    cinfo.image_height = JDIMENSION(raster.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, JpegQuality, TRUE);
    cinfo.optimize_coding = TRUE;
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(std::size_t(raster.width()) * 3);
    // The raster holds the bottom row first; a JPEG file starts with the top one.
    for (int y = raster.height() - 1; y >= 0; --y) {
        for (int x = 0; x < raster.width(); ++x) {
            const engine::Color32 p = raster.pixel(x, y);
            row[std::size_t(x) * 3] = p.r;
            row[std::size_t(x) * 3 + 1] = p.g;
            row[std::size_t(x) * 3 + 2] = p.b;
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    const std::vector<std::uint8_t> bytes(buffer, buffer + size);
    std::free(buffer);
    engine::files::write_all_bytes(file, bytes);
}

// Lays out one picture on a fresh world and writes it.
void draw(engine::ScreenRenderer& renderer, const fs::path& file, engine::Vector2 reference, int width, int height,
          const std::function<void(Sheet&)>& paint) {
    engine::World world(engine::WorldConfig{});
    engine::install_launch_services(world);
    world.screen().set_size(width, height);
    engine::GameObject& canvas = world.create_ui_object("Canvas");
    canvas.add_component<engine::Canvas>();
    engine::CanvasScaler& scaler = canvas.add_component<engine::CanvasScaler>();
    scaler.set_ui_scale_mode(engine::ScaleMode::ScaleWithScreenSize);
    scaler.set_reference_resolution(reference);
    Sheet sheet{world, canvas.transform(), reference};
    sheet.box(reference.x / 2, reference.y / 2, reference.x, reference.y, Backdrop);
    paint(sheet);
    write_jpeg(renderer.render(world), file);
    std::printf("%s\n", file.string().c_str());
}

// The consent screen, unticked or ticked: the explanation on the left with the box and the OK
// field, a sheet of paper on the right where the privacy text field lies.
void consent_picture(Sheet& s, bool ticked) {
    s.text("广告与隐私", 320, 80, 560, 70, 46, Ink, engine::TextAnchor::MiddleCenter, engine::FontStyle::Bold);
    s.text("Ads and privacy", 320, 135, 560, 40, 26, Muted);
    s.text(
        "本游戏通过广告获得收入。我们和合作的广告服务会使用设备信息为你展示广告。请阅读右侧的隐私政策，"
        "勾选下方方框表示同意。\n\nThe game is paid for by ads. We and our ad partners use device "
        "information to show you ads. Read the privacy policy on the right and tick the box to agree.",
        320, 280, 540, 220, 22, Muted, engine::TextAnchor::UpperLeft);
    // The box the tick button lies over (300, 430, 470 × 80).
    s.box(105, 430, 56, 56, Ink);
    s.box(105, 430, 44, 44, ticked ? Consented : Backdrop);
    if (ticked) s.text("√", 105, 430, 56, 56, 40, Ink, engine::TextAnchor::MiddleCenter, engine::FontStyle::Bold);
    s.text("我已阅读并同意隐私政策\nI have read and agree", 330, 430, 380, 80, 24, Ink, engine::TextAnchor::MiddleLeft);
    // The OK button sits at (320, 600).
    s.box(320, 600, 316, 106, ticked ? Consented : Accent);
    // The paper behind the privacy text field (960, 350, 520 × 500).
    s.box(960, 350, 560, 560, Paper);
    s.text("隐私政策 · Privacy policy", 960, 655, 560, 40, 20, Muted);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: make_streaming_pictures OUT_FOLDER [GAME_ID]\n");
        return 2;
    }
    const fs::path out = argv[1];
    const std::string id = argc == 3 ? argv[2] : "wreckfield";
    try {
        engine::files::create_folders(out);
        engine::ScreenRenderer renderer;
        const engine::Vector2 screen{1280, 720};
        draw(renderer, out / (id + "ConsentS1.jpg"), screen, 640, 360, [](Sheet& s) { consent_picture(s, false); });
        draw(renderer, out / (id + "ConsentS2.jpg"), screen, 640, 360, [](Sheet& s) { consent_picture(s, true); });
        draw(renderer, out / (id + "UserSplash.jpg"), screen, 640, 360, [](Sheet& s) {
            s.box(640, 330, 1280, 8, Accent);
            s.text("WRECKFIELD", 640, 260, 1200, 140, 110, Ink, engine::TextAnchor::MiddleCenter,
                   engine::FontStyle::Bold);
            s.text("撞车大乱斗", 640, 410, 1000, 80, 52, Accent);
            s.text("加载中… Loading…", 640, 620, 1000, 50, 26, Muted);
        });
        // The menu's privacy view puts both panels in 860 × 120 places.
        const engine::Vector2 strip{860, 120};
        draw(renderer, out / (id + "PrivacyPanel.jpg"), strip, 860, 120, [](Sheet& s) {
            s.box(60, 60, 72, 72, Accent);
            s.text("i", 60, 60, 72, 72, 52, Backdrop, engine::TextAnchor::MiddleCenter, engine::FontStyle::Bold);
            s.text("隐私政策", 320, 42, 400, 56, 40, Ink, engine::TextAnchor::MiddleLeft, engine::FontStyle::Bold);
            s.text("Privacy policy: what the game keeps, and why", 500, 90, 760, 34, 22, Muted,
                   engine::TextAnchor::MiddleLeft);
        });
        draw(renderer, out / (id + "WithDrawpanel.jpg"), strip, 860, 120, [](Sheet& s) {
            s.box(60, 60, 72, 72, Muted);
            s.text("×", 60, 60, 72, 72, 52, Backdrop, engine::TextAnchor::MiddleCenter, engine::FontStyle::Bold);
            s.text("撤回同意", 320, 42, 400, 56, 40, Ink, engine::TextAnchor::MiddleLeft, engine::FontStyle::Bold);
            s.text("Withdraw consent: the consent screen shows again at the next start", 500, 90, 760, 34, 22, Muted,
                   engine::TextAnchor::MiddleLeft);
        });
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_streaming_pictures: %s\n", e.what());
        return 1;
    }
    return 0;
}
