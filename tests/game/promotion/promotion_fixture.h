#pragma once
// A launch for the promotion tests: a world on a temporary data folder (desktop unless told
// otherwise, since the icon switches itself off on Android), a loopback HTTP server whose routes
// count their requests and can be switched between answers while the test runs, and frame steps
// that first let every transfer in flight finish, so a download takes the same number of engine
// frames however busy the machine is.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/world.h"
#include "engine/io/files.h"
#include "engine/io/web_request.h"
#include "engine/media/color32.h"
#include "engine/media/image_codec.h"
#include "local_http_server.h"
#include "test_world.h"

namespace promotion_test {

// PNG bytes of a width × height picture of one colour; tests tell images apart by their size.
inline std::vector<std::uint8_t> png_of_size(int width, int height, engine::Color32 colour = {200, 40, 40, 255}) {
    std::vector<engine::Color32> pixels(std::size_t(width) * std::size_t(height), colour);
    return engine::encode_png(pixels, width, height, engine::PngChannels::RGBA);
}

inline std::string as_text(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A route whose answer the test may change at any time, counting the requests it got.
struct Route {
    std::mutex mutex;
    std::string status = "200 OK";
    std::string body;
    bool stall = false;  // never answers
    std::atomic<int> hits{0};

    void answer(std::string new_status, std::string new_body = {}) {
        std::lock_guard lock(mutex);
        status = std::move(new_status);
        body = std::move(new_body);
        stall = false;
    }
};

enum class Transfers { Settle, Leave };

class PromotionFixture : public ::testing::Test {
protected:
    explicit PromotionFixture(engine::PlatformKind platform = engine::PlatformKind::Desktop)
        : tw(config_for(platform, assets.path())) {}

    static engine::WorldConfig config_for(engine::PlatformKind platform, const std::filesystem::path& assets_folder) {
        engine::WorldConfig config;
        config.platform = platform;
        config.assets_folder = assets_folder;
        return config;
    }

    engine::World& world() { return tw.world(); }

    // Adds (or replaces) a route answering 200 with `body`.
    Route& serve(const std::string& path, std::string body, std::string status = "200 OK") {
        auto route = std::make_shared<Route>();
        route->answer(std::move(status), std::move(body));
        m_routes[path] = route;
        server.add(path, [route](engine::testing::LocalHttpServer& s, int socket) {
            ++route->hits;
            std::string response;
            {
                std::lock_guard lock(route->mutex);
                if (!route->stall)
                    response = "HTTP/1.1 " + route->status +
                               "\r\nContent-Length: " + std::to_string(route->body.size()) +
                               "\r\nConnection: close\r\n\r\n" + route->body;
            }
            if (response.empty())
                s.stall(socket);
            else
                engine::testing::LocalHttpServer::send_all(socket, response);
        });
        return *route;
    }
    Route& serve(const std::string& path, const std::vector<std::uint8_t>& body) { return serve(path, as_text(body)); }
    int hits(const std::string& path) const {
        auto it = m_routes.find(path);
        return it == m_routes.end() ? 0 : it->second->hits.load();
    }
    std::string url(const std::string& path) const { return server.url(path); }

    // Runs frames; before each, every transfer in flight is let finish (up to 5 s of wall time),
    // unless told to leave them, as for a server that never answers.
    void frames(int count, Transfers transfers = Transfers::Settle) {
        for (int i = 0; i < count; ++i) {
            if (transfers == Transfers::Settle) settle();
            tw.frames(1);
        }
    }
    void seconds(double s, Transfers transfers = Transfers::Settle) {
        frames(int(s / world().time().frame_step() + 0.5), transfers);
    }
    bool run_until(const std::function<bool()>& done, int max_frames = 2000) {
        for (int i = 0; i < max_frames; ++i) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }
    void settle() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        engine::WebClient& web = world().web();
        web.pump();
        while (web.active_count() > 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            web.pump();
        }
    }

    std::filesystem::path streaming_assets() { return world().data_folders().streaming_assets; }
    std::filesystem::path persistent() { return world().data_folders().persistent; }
    bool cached(const std::string& file) { return engine::files::exists(persistent() / file); }
    void put_cache_file(const std::string& file, const std::vector<std::uint8_t>& bytes) {
        engine::files::create_folders(persistent());
        engine::files::write_all_bytes(persistent() / file, bytes);
    }
    // Every file of the persistent folder, by name.
    std::vector<std::string> persistent_files() {
        std::vector<std::string> out;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(persistent(), error))
            out.push_back(entry.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    int count_log(const std::string& text) const {
        int n = 0;
        for (const auto& line : tw.log_lines())
            if (line == text) ++n;
        return n;
    }
    std::vector<std::string> urls_opened() const {
        std::vector<std::string> out;
        for (const auto& e : tw.events(engine::TraceKind::UrlOpen)) out.push_back(e.name);
        return out;
    }

    // The build's assets for this launch: an empty folder whose StreamingAssets the test fills.
    wf_test::TemporaryFolder assets;
    engine::testing::LocalHttpServer server;
    wf_test::TestWorld tw;

private:
    std::map<std::string, std::shared_ptr<Route>> m_routes;
};

}  // namespace promotion_test
