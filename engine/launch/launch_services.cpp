/*
 * Fills a new world's service room in dependency order: the Android bridge is built around the
 * application, and the web client's local folders come from the data folders added earlier. Three
 * callbacks link the services to later work: input is closed at the end of a frame, settings
 * writes reach the trace, and the web client is pumped before the routines. They hold references
 * to the input, the trace and the room, so those must outlive them.
 */
#include "engine/launch/launch_services.h"

#include <memory>

#include "engine/core/world.h"
#include "engine/io/files.h"
#include "engine/io/resources.h"
#include "engine/io/settings_store.h"
#include "engine/io/web_request.h"
#include "engine/platform/android_bridge.h"
#include "engine/platform/application.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"

namespace engine {

namespace {

const char* settings_type_name(SettingsType type) {
    switch (type) {
        case SettingsType::Int: return "int";
        case SettingsType::Float: return "float";
        case SettingsType::String: return "string";
    }
    return "?";
}

}  // namespace

void install_launch_services(World& world) {
    ServiceRoom& room = world.services();
    const WorldConfig& config = world.config();

    Application& application = room.add(std::make_unique<Application>(world.trace(), config.platform));
    room.add(std::make_unique<Screen>());
    Input& input = room.add(std::make_unique<Input>());
    room.call_at_end_of_frame([&input] { input.end_frame(); });
    room.add(std::make_unique<AndroidBridge>(application));

    room.add(std::make_unique<DataFolders>(DataFolders::for_launch(config.data_folder, config.assets_folder)));
    // Joining an empty folder with "settings.db" would give a path relative to the working
    // directory, so the store and the cleanup are both skipped.
    if (!config.data_folder.empty()) {
        auto store = std::make_unique<SettingsStore>((config.data_folder / "settings.db").string());
        Trace& trace = world.trace();
        // A write that failed is the same event, marked failed, with the reason as its detail.
        store->set_write_observer([&trace](const SettingsWrite& w) {
            trace.record(TraceKind::SettingsWrite, w.key, {settings_type_name(w.type), w.value_text}, w.error,
                         w.ok ? TraceOutcome::Ok : TraceOutcome::Failed);
        });
        // The observer is attached before the room takes the store, so no write made through the
        // room goes unrecorded.
        room.add(std::move(store));
        // Temporaries of file writes cut off when an earlier launch was killed; nothing of this
        // launch writes there yet.
        files::remove_leftover_temporaries(room.get<DataFolders>("data folders").persistent);
    }
    room.add(std::make_unique<Resources>(config.assets_folder / "Resources"));
    // Held by value, as the factory runs at some later first use, after this function has
    // returned.
    const DataFolders folders = room.get<DataFolders>("data folders");
    room.add_on_first_use<WebClient>([folders] {
        WebRequestSettings settings;
        settings.local_folders = {folders.persistent, folders.streaming_assets};  // the only local reads
        return std::make_unique<WebClient>(settings);
    });
    room.call_before_routines([&room] {
        if (WebClient* web = room.find_made<WebClient>()) web->pump();
    });
}

}  // namespace engine
