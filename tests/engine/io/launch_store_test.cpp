// What a launch does with the phone's settings store and persistent folder: a store that is a
// link is refused before the launch runs, every write the store loses is a failed settings event
// of the trace (successful ones are unchanged), and leftover temporaries of cut file writes are
// gone when the launch starts.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/trace.h"
#include "engine/io/files.h"
#include "engine/io/settings_store.h"
#include "test_world.h"

namespace {

namespace fs = std::filesystem;
using engine::TraceEvent;
using engine::TraceKind;

engine::WorldConfig on_phone(const fs::path& data) {
    engine::WorldConfig config;
    config.data_folder = data;
    return config;
}

TEST(LaunchStore, AStoreThatIsALinkFailsTheLaunchAndStaysALink) {
    wf_test::TemporaryFolder phone;
    fs::create_symlink(phone.path() / "gone.db", phone.path() / "settings.db");
    try {
        wf_test::TestWorld tw(on_phone(phone.path()), wf_test::DataFolder::AsGiven);
        ADD_FAILURE() << "the launch should have been refused";
    } catch (const engine::SettingsStoreError& error) {
        EXPECT_NE(std::string(error.what()).find("is a symbolic link"), std::string::npos) << error.what();
    }
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(phone.path() / "settings.db")));
    EXPECT_EQ(fs::read_symlink(phone.path() / "settings.db"), phone.path() / "gone.db");
    EXPECT_FALSE(fs::exists(phone.path() / "gone.db"));
}

// Another connection holding the write lock makes every write of the launch's store fail, as
// storage that refuses writes does.
class WriteLock {
public:
    explicit WriteLock(const fs::path& store) {
        EXPECT_EQ(sqlite3_open(store.c_str(), &m_db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~WriteLock() {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
    }

private:
    sqlite3* m_db = nullptr;
};

TEST(LaunchStore, EveryLostWriteIsAFailedSettingsEventAndAWriteThatLandsIsAsBefore) {
    wf_test::TestWorld tw;
    engine::SettingsStore& store = tw->settings();
    store.set_int("TotalEarning", 500);
    {
        WriteLock lock(tw.data_folder() / "settings.db");
        EXPECT_THROW(store.set_int("TotalEarning", 800), engine::SettingsStoreError);
        EXPECT_THROW(store.transaction([](engine::SettingsStore::Batch& batch) {
            batch.set_int("TotalEarning", 200);
            batch.set_string("Mode", "MUD");
        }),
                     engine::SettingsStoreError);
    }
    store.set_int("Level", 2);
    EXPECT_EQ(store.get_int("TotalEarning"), 500);
    EXPECT_FALSE(store.has_key("Mode"));

    struct Expected {
        std::string key, type, value;
        bool ok;
    };
    const std::vector<Expected> expected = {{"TotalEarning", "int", "500", true},
                                            {"TotalEarning", "int", "800", false},
                                            {"TotalEarning", "int", "200", false},
                                            {"Mode", "string", "MUD", false},
                                            {"Level", "int", "2", true}};
    const std::vector<TraceEvent> writes = tw.events(TraceKind::SettingsWrite);
    ASSERT_EQ(writes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(writes[i].name, expected[i].key);
        EXPECT_EQ(writes[i].args, (std::vector<std::string>{expected[i].type, expected[i].value}));
        EXPECT_EQ(writes[i].ok, expected[i].ok);
        if (expected[i].ok) {
            EXPECT_EQ(engine::format_trace_json(writes[i]).find("\"detail\""), std::string::npos);
        } else {
            // The reason, never the phone's path, so a trace stays the same on every phone.
            EXPECT_EQ(writes[i].detail, "database is locked");
            EXPECT_NE(engine::format_trace_json(writes[i]).find(R"("detail":"database is locked","ok":false)"),
                      std::string::npos);
        }
    }
}

TEST(LaunchStore, ALaunchStartsWithoutTheTemporariesOfCutWrites) {
    wf_test::TemporaryFolder phone;
    const fs::path persistent = phone.path() / "persistent";
    fs::create_directories(persistent);
    engine::files::write_all_text(persistent / ".com.studio.drift_gif_3.png.Ab12Cd.tmp", "half a frame");
    engine::files::write_all_text(persistent / "com.studio.drift_gif_0.png", "a frame");
    engine::files::write_all_text(persistent / ".kept.tmp", "not ours");
    wf_test::TestWorld tw(on_phone(phone.path()), wf_test::DataFolder::AsGiven);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(persistent)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".kept.tmp", "com.studio.drift_gif_0.png"}));
}

}  // namespace
