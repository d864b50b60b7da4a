/*
 * Exercises a typed key-value store kept in one SQLite file: plain reads and writes, groups,
 * reports to an observer, refusal of bad files, and survival of a killed process. Each test works
 * in a temporary folder of its own. Many write through one store, close or replace it, and read
 * through a new one, so that the values must come from the file and not from memory. Bad files are
 * built through separate SQLite connections or by changing bytes, then compared before and after
 * the refusal. Crash tests fork a child and end it with SIGKILL, so no destructor tidies up.
 */
#include "engine/io/settings_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <bit>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using engine::SettingsStore;
using engine::SettingsStoreError;
using engine::SettingsType;
using engine::SettingsWrite;
namespace fs = std::filesystem;

// Reads in binary so that database pages come back byte for byte. A file that cannot be opened
// gives an empty string, so a test comparing before and after should first make sure that there
// was something to read.
std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the whole file. The stream closes at the end of the function, so the bytes are in the
// file before the caller opens it.
void write_bytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Runs SQL on the file through a connection of the test's own, to build or damage files.
void run_sql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT returns from this helper only, and the calling test goes on unless it checks
    // for a fatal failure itself.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The text belongs to SQLite, so it is copied before it is freed. The connection is closed
    // before the result is asserted, so failing SQL does not leave the file open and locked for
    // the rest of the test.
    std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Gives the first column of the first row as text, or an empty string if the file cannot be opened
// or the statement gives no row. It opens read-only, so asking about a missing file does not
// create one.
std::string query_text(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string result;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

// Gives each test a fresh folder and a store path inside it. A test that plants its own file at
// that path has to create the "persistent" folder first; the others leave that to the store.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this has to be an array of its own and
        // not a pointer to a literal.
        char pattern[] = "/tmp/settings_store_test.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        path = dir + "/persistent/prefs.db";
    }
    // Removes the whole folder, and with it the side files SQLite may have left beside the
    // database.
    void TearDown() override { fs::remove_all(dir); }

    std::string dir;
    std::string path;  // its folder does not exist yet
};

TEST_F(SettingsStoreTest, ReadsAreTypedAndFallBackToDefaults) {
    SettingsStore store(path);
    store.set_int("Level", 3);
    store.set_float("Volume", 0.75f);
    store.set_string("GameOver", "Crash");

    struct Case {
        const char* key;
        int as_int;      // read with default 7
        float as_float;  // read with default 2.5
        const char* as_string;
    };
    // Each key is read as all three types. A value of another type counts as absent and is not
    // converted: "Volume" holds 0.75, yet reading it as an int gives the default 7, not 0.
    const Case cases[] = {
        {"Level", 3, 2.5f, ""},
        {"Volume", 7, 0.75f, ""},
        {"GameOver", 7, 2.5f, "Crash"},
        {"Missing", 7, 2.5f, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store.get_int(c.key, 7), c.as_int);
        EXPECT_EQ(store.get_float(c.key, 2.5f), c.as_float);
        EXPECT_EQ(store.get_string(c.key), c.as_string);
    }
    EXPECT_EQ(store.get_int("Missing"), 0);
    EXPECT_EQ(store.get_float("Missing"), 0.0f);
    // The pointer form tells a missing or differently typed value from an empty string, which
    // get_string cannot do.
    EXPECT_EQ(store.find_string("Level"), nullptr);
    ASSERT_NE(store.find_string("GameOver"), nullptr);
    EXPECT_EQ(*store.find_string("GameOver"), "Crash");

    EXPECT_TRUE(store.has_key("Volume"));
    EXPECT_FALSE(store.has_key("Missing"));
    EXPECT_EQ(store.type_of("Level"), SettingsType::Int);
    EXPECT_EQ(store.type_of("Volume"), SettingsType::Float);
    EXPECT_EQ(store.type_of("GameOver"), SettingsType::String);
    EXPECT_EQ(store.type_of("Missing"), std::nullopt);
}

TEST_F(SettingsStoreTest, ValuesComeBackExactlyAfterReopen) {
    // The quotes and the SQL would break a store that pasted values into its statements. The tail
    // needs its explicit length of 5, since a string built from the literal alone would stop at
    // the zero byte.
    const std::string awkward = std::string("quote ' \" ; DROP TABLE settings; -- \xc3\xbc") + std::string("\0tail", 5);
    {
        // This store closes at the end of the block, so every check below reads what the file
        // kept.
        SettingsStore store(path);
        store.set_int("Min", std::numeric_limits<std::int32_t>::min());
        store.set_int("Max", std::numeric_limits<std::int32_t>::max());
        store.set_float("Tenth", 0.1f);
        store.set_float("NegativeZero", -0.0f);
        store.set_float("Tiny", std::numeric_limits<float>::denorm_min());
        store.set_float("Infinity", std::numeric_limits<float>::infinity());
        store.set_float("NaN", std::numeric_limits<float>::quiet_NaN());
        store.set_string("Empty", "");
        store.set_string("Awkward", awkward);
    }
    SettingsStore store(path);
    EXPECT_EQ(store.get_int("Min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(store.get_int("Max"), std::numeric_limits<std::int32_t>::max());
    // Compares bits, because == holds between -0.0f and 0.0f and would miss a lost sign.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(store.get_float("Tenth")), std::bit_cast<std::uint32_t>(0.1f));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(store.get_float("NegativeZero")), std::bit_cast<std::uint32_t>(-0.0f));
    EXPECT_EQ(store.get_float("Tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(store.get_float("Infinity"), std::numeric_limits<float>::infinity());
    // NaN is not equal to itself, so it needs isnan. The default of 1.0f makes a lost value fail
    // here instead of passing as NaN.
    EXPECT_TRUE(std::isnan(store.get_float("NaN", 1.0f)));
    // An empty string is a stored value and must not turn into a missing key.
    EXPECT_TRUE(store.has_key("Empty"));
    EXPECT_EQ(store.type_of("Empty"), SettingsType::String);
    EXPECT_EQ(store.get_string("Awkward"), awkward);
}

TEST_F(SettingsStoreTest, ManyKeysStayDistinctInMemoryAndOnReopen) {
    auto key = [](int i) { return "Key" + std::to_string(i); };
    {
        SettingsStore store(path);
        // Writes all 300 keys in one group, so they share a single commit.
        store.transaction([&](SettingsStore::Batch& batch) {
            for (int i = 0; i < 300; ++i) batch.set_int(key(i), i);
        });
        for (int i = 0; i < 300; i += 2)
            store.set_string(key(i), key(i));  // overwrites with another type keep one entry
        // Even keys now hold strings and odd ones still hold ints: Key2 gives the default -1 when
        // read as an int, and Key3 gives 3. An entry of the old type left behind would show up as
        // 2 for Key2.
        for (int i = 0; i < 300; ++i) ASSERT_EQ(store.get_int(key(i), -1), i % 2 ? i : -1) << key(i);
    }
    SettingsStore store(path);
    for (int i = 0; i < 300; ++i) {
        ASSERT_EQ(store.get_int(key(i), -1), i % 2 ? i : -1) << key(i);
        ASSERT_EQ(store.get_string(key(i)), i % 2 ? "" : key(i)) << key(i);
    }
    EXPECT_FALSE(store.has_key(key(300)));
}

TEST_F(SettingsStoreTest, WritesOverwriteAndMayChangeTheType) {
    {
        SettingsStore store(path);
        store.set_int("Key", 1);
        store.set_int("Key", 2);
        EXPECT_EQ(store.get_int("Key"), 2);
        store.set_string("Key", "two");
        // The int must be gone once the key holds a string, not merely hidden behind it.
        EXPECT_EQ(store.get_int("Key", -1), -1);
        EXPECT_EQ(store.get_string("Key"), "two");
    }
    SettingsStore store(path);
    EXPECT_EQ(store.type_of("Key"), SettingsType::String);
    EXPECT_EQ(store.get_string("Key"), "two");
    // Counts rows in the file itself, since a second row for the key could go unnoticed through
    // the store's own reads.
    EXPECT_EQ(query_text(path, "SELECT count(*) FROM settings"), "1");
}

TEST_F(SettingsStoreTest, FileIsCreatedWithItsFolderInWriteAheadMode) {
    { SettingsStore store(path); }
    EXPECT_TRUE(fs::is_regular_file(path));
    // The journal mode is recorded in the file, so a separate connection sees it after the store
    // has closed.
    EXPECT_EQ(query_text(path, "PRAGMA journal_mode"), "wal");
}

TEST_F(SettingsStoreTest, MovedStoreKeepsItsFileAndValues) {
    SettingsStore first(path);
    first.set_int("Level", 4);
    SettingsStore second(std::move(first));
    // Writing through the moved-to store shows that the connection came along, not just the values
    // in memory.
    second.set_int("UnlockedLevel", 4);
    SettingsStore third(dir + "/other.db");
    // The target already has another file open, and has to give it up and take over the path,
    // connection and values of the source.
    third = std::move(second);
    EXPECT_EQ(third.path(), path);
    EXPECT_EQ(third.get_int("Level"), 4);
    third.set_int("Earning", 10);
    // The right side is built first, so for a moment two connections have the same file open.
    // Opening must therefore work beside a live store.
    third = SettingsStore(path);  // the old connection closes, the new one sees every write
    EXPECT_EQ(third.get_int("UnlockedLevel"), 4);
    EXPECT_EQ(third.get_int("Earning"), 10);
}

// A store with the observer recording every durable write.
class SettingsStoreObserved : public SettingsStoreTest {
protected:
    // The first value is written before the observer is set, so each test starts with TotalEarning
    // at 500 and an empty list of writes.
    void SetUp() override {
        SettingsStoreTest::SetUp();
        store.emplace(path);
        store->set_int("TotalEarning", 500);
        store->set_write_observer([this](const SettingsWrite& write) { writes.push_back(write); });
    }
    // The store has to close before the base class deletes the folder that holds its files.
    void TearDown() override {
        store.reset();
        SettingsStoreTest::TearDown();
    }

    // Makes every write of key "Poison" fail inside SQLite, as a full disk would.
    void poison_writes() {
        // Triggers are stored in the file, so they also bind the store's connection that is
        // already open. There is one for inserts and one for updates, so the write fails whether
        // or not the key exists.
        run_sql(path,
                "CREATE TRIGGER poison_insert BEFORE INSERT ON settings WHEN NEW.key = 'Poison'"
                " BEGIN SELECT RAISE(ABORT, 'injected fault'); END;"
                "CREATE TRIGGER poison_update BEFORE UPDATE ON settings WHEN NEW.key = 'Poison'"
                " BEGIN SELECT RAISE(ABORT, 'injected fault'); END;");
    }

    // Optional so that a test can reopen the file with emplace, which destroys the old store
    // before building the new one. The new store has no observer, so later writes are not recorded
    // unless one is set again.
    std::optional<SettingsStore> store;
    std::vector<SettingsWrite> writes;
};

TEST_F(SettingsStoreObserved, ObserverSeesEachWriteAsText) {
    store->set_int("Earning", -5);
    store->set_float("Volume", 0.1f);
    store->set_string("GameOver", "Crash");

    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[0].key, "Earning");
    EXPECT_EQ(writes[0].type, SettingsType::Int);
    EXPECT_EQ(writes[0].value_text, "-5");
    EXPECT_EQ(writes[1].type, SettingsType::Float);
    // The text of a float is parsed back and compared as a number. The exact digits are left open;
    // what counts is that they lead back to the same float.
    EXPECT_EQ(std::strtof(writes[1].value_text.c_str(), nullptr), 0.1f);
    EXPECT_EQ(writes[2].type, SettingsType::String);
    EXPECT_EQ(writes[2].value_text, "Crash");
}

TEST_F(SettingsStoreObserved, GroupLandsTogetherAndReadsSeeItsPendingWrites) {
    store->transaction([&](SettingsStore::Batch& batch) {
        // The group has not written this key yet, so the read falls through to the stored 500.
        // After the next line the same read gives the pending 500 - 300 = 200.
        EXPECT_EQ(batch.get_int("TotalEarning"), 500);
        batch.set_int("TotalEarning", batch.get_int("TotalEarning") - 300);
        batch.set_int("Vehicle2", 1);
        EXPECT_EQ(batch.get_int("TotalEarning"), 200);
        EXPECT_TRUE(batch.has_key("Vehicle2"));
        // Nothing is visible outside the group, or reported, before the commit.
        EXPECT_EQ(store->get_int("TotalEarning"), 500);
        EXPECT_TRUE(writes.empty());
    });
    EXPECT_EQ(store->get_int("TotalEarning"), 200);
    EXPECT_EQ(store->get_int("Vehicle2"), 1);
    // Reports come after the commit, in the order in which the group made its writes.
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].key, "TotalEarning");
    EXPECT_EQ(writes[0].value_text, "200");
    EXPECT_EQ(writes[1].key, "Vehicle2");

    store.emplace(path);
    EXPECT_EQ(store->get_int("TotalEarning"), 200);
    EXPECT_EQ(store->get_int("Vehicle2"), 1);
}

TEST_F(SettingsStoreObserved, ThrowingGroupLeavesNothingBehind) {
    // An exception of the caller's own must come out unchanged in type, after the pending writes
    // have been dropped.
    EXPECT_THROW(store->transaction([&](SettingsStore::Batch& batch) {
        batch.set_int("TotalEarning", 200);
        batch.set_int("Vehicle2", 1);
        throw std::runtime_error("purchase aborted");
    }),
                 std::runtime_error);
    // A direct write on the store would escape the group, so it is refused.
    EXPECT_THROW(store->transaction([&](SettingsStore::Batch& batch) {
        batch.set_int("TotalEarning", 200);
        store->set_int("Vehicle2", 1);
    }),
                 std::logic_error);

    EXPECT_EQ(store->get_int("TotalEarning"), 500);
    EXPECT_FALSE(store->has_key("Vehicle2"));
    EXPECT_TRUE(writes.empty());
    // Memory was checked above; the reopened store shows that the file was left alone too.
    store.emplace(path);
    EXPECT_EQ(store->get_int("TotalEarning"), 500);
    EXPECT_FALSE(store->has_key("Vehicle2"));

    // The store is still usable for groups afterwards.
    store->transaction([](SettingsStore::Batch& batch) { batch.set_int("Vehicle2", 1); });
    EXPECT_EQ(store->get_int("Vehicle2"), 1);
}

TEST_F(SettingsStoreObserved, FailedWritesChangeNeitherFileNorMemory) {
    poison_writes();
    try {
        // The first write would succeed alone. It has to be lost with the second, because a group
        // lands whole or not at all.
        store->transaction([](SettingsStore::Batch& batch) {
            batch.set_int("TotalEarning", 200);
            batch.set_int("Poison", 1);
        });
        FAIL() << "the group should have failed";
    } catch (const SettingsStoreError& error) {
        // The exception names the file for whoever reads it, while the reports checked below carry
        // only the database's reason.
        EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
    }
    EXPECT_THROW(store->set_int("Poison", 1), SettingsStoreError);

    EXPECT_EQ(store->get_int("TotalEarning"), 500);
    EXPECT_FALSE(store->has_key("Poison"));
    // Each lost write is reported as failed, with the database's reason and not the path: both of
    // the group, then the single one.
    ASSERT_EQ(writes.size(), 3u);
    const std::vector<std::pair<std::string, std::string>> lost = {
        {"TotalEarning", "200"}, {"Poison", "1"}, {"Poison", "1"}};
    for (std::size_t i = 0; i < lost.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(writes[i].key, lost[i].first);
        EXPECT_EQ(writes[i].value_text, lost[i].second);
        EXPECT_EQ(writes[i].type, SettingsType::Int);
        EXPECT_FALSE(writes[i].ok);
        EXPECT_EQ(writes[i].error, "injected fault");
    }
    // Leaves only the next write to be counted at the end of the test.
    writes.clear();

    // The failure left no transaction open that would swallow the next write.
    store->set_int("Earning", 3);
    // Reopening reads the file afresh, so a write that had stayed inside an open transaction would
    // be missing here.
    store.emplace(path);
    EXPECT_EQ(store->get_int("TotalEarning"), 500);
    EXPECT_FALSE(store->has_key("Poison"));
    EXPECT_EQ(store->get_int("Earning"), 3);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_TRUE(writes[0].ok);
    EXPECT_TRUE(writes[0].error.empty());
}

// Files that are not a settings store, each refused without a byte or a side file changed.
struct BadFile {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    // Called with a path whose folder exists and which holds no file yet. A plain function pointer
    // is enough, since lambdas without captures convert to it.
    void (*make)(const std::string& path);
};

// Takes the parameter through WithParamInterface because the fixture already derives from Test;
// TestWithParam would bring in a second copy of that base.
class SettingsStoreRefuses : public SettingsStoreTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(SettingsStoreRefuses, BadFileWithoutTouchingIt) {
    fs::create_directories(fs::path(path).parent_path());
    GetParam().make(path);
    // An ASSERT that fails inside a make function ends only that function, so the test has to stop
    // itself before it judges a file that was only half built.
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const std::string before = read_bytes(path);
    // Without content, the comparison of bytes after the refusal would show nothing.
    ASSERT_FALSE(before.empty());

    try {
        SettingsStore store(path);
        FAIL() << "the file should have been refused";
    } catch (const SettingsStoreError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("settings store " + path + " is not a readable settings database"), std::string::npos)
            << message;
        EXPECT_NE(message.find("move it aside or delete it"), std::string::npos) << message;
    }
    EXPECT_EQ(read_bytes(path), before);
    // Merely opening a write-ahead database can create files beside it, so unchanged bytes in the
    // main file are not enough.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) EXPECT_FALSE(fs::exists(path + suffix)) << suffix;
}

void make_text_file(const std::string& path) {
    std::string text;
    // Gives 100 lines of 17 bytes, 1700 in all, which is more than the 100 bytes of an SQLite
    // header. The file is thus refused for its content and not for being too short.
    for (int i = 0; i < 100; ++i) text += "TotalEarning=500\n";
    write_bytes(path, text);
}

void make_random_bytes(const std::string& path) {
    // The fixed seed makes the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string bytes(8192, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    write_bytes(path, bytes);
}

// A store of our own whose b-tree pages were overwritten: the header still reads as SQLite.
// In WAL mode (as our files are) even a read-only reader wants side files next to it.
void make_damaged_store(const std::string& path, bool write_ahead) {
    run_sql(path, std::string(write_ahead ? "PRAGMA journal_mode=WAL;" : "") +
                      "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID;"
                      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400)"
                      " INSERT INTO settings SELECT 'Key' || i, 'string', printf('%0100d', i) FROM n;");
    std::string bytes = read_bytes(path);
    // About 400 values of 100 characters fill well over four pages of 4096 bytes, so the pages
    // overwritten below exist and hold part of the data.
    ASSERT_GT(bytes.size(), 4096u * 4);
    ASSERT_EQ(bytes[18], write_ahead ? 2 : 1);  // the header's journal-mode bytes
    // Starts at 4096 to spare the first page, which holds the header and the schema, and ruins the
    // second and third. The file therefore opens, and the damage shows only when the pages of the
    // table are read.
    for (std::size_t i = 4096; i < 4096 * 3; ++i) bytes[i] = static_cast<char>(0xA5);
    write_bytes(path, bytes);
}

// A healthy database that simply has no settings table. It belongs to something else, so the store
// must not add its own table to it.
void make_foreign_database(const std::string& path) {
    run_sql(path, "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1);");
}

// The table has the right name, so looking for the name alone would accept it.
void make_wrong_columns(const std::string& path) {
    run_sql(path, "CREATE TABLE settings (name TEXT PRIMARY KEY, data); INSERT INTO settings VALUES ('Level', 1);");
}

// The value column has no declared type, so SQLite takes the text 'three' in a row marked 'int'.
// Only a look at the rows themselves can find the mismatch.
void make_mistyped_row(const std::string& path) {
    run_sql(path,
            "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID;"
            "INSERT INTO settings VALUES ('Level', 'int', 'three');");
}

// A view answers the same SELECT with the right column names and a fitting row, but it cannot be
// written to like a table.
void make_view_named_settings(const std::string& path) {
    run_sql(path, "CREATE VIEW settings AS SELECT 'Level' AS key, 'int' AS type, 1 AS value;");
}

// Two rows whose keys were swapped in the page, so the b-tree is out of key order. The quick
// check does not see it; a write of "K3" would then add a second row for the key.
void make_keys_out_of_order(const std::string& path) {
    run_sql(path,
            "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID;"
            "INSERT INTO settings VALUES ('K1', 'int', 12345), ('K2', 'int', 7);");
    std::string bytes = read_bytes(path);
    // The key and type texts lie next to each other in the record, so this finds the first row's
    // key without knowing the page layout.
    const std::size_t at = bytes.find("K1int");
    ASSERT_NE(at, std::string::npos);
    // K1 becomes K3 and now stands before K2. The length stays the same, so the record still reads
    // correctly and only the order is wrong.
    bytes[at + 1] = '3';
    write_bytes(path, bytes);
    // Proves that the quick check passes this file, so the refusal has to come from a closer look.
    ASSERT_EQ(query_text(path, "PRAGMA quick_check"), "ok");
}

// With type as part of the primary key, 'Level' may have two rows, and a read could not tell which
// one is the value.
void make_key_not_the_whole_primary_key(const std::string& path) {
    run_sql(
        path,
        "CREATE TABLE settings (key TEXT NOT NULL, type TEXT NOT NULL, value, PRIMARY KEY (key, type)) WITHOUT ROWID;"
        "INSERT INTO settings VALUES ('Level', 'int', 1), ('Level', 'string', 'one');");
}

// A store whose header is valid but names a schema format (bytes 44 to 47) this SQLite does not
// know, as garbage after a good header can.
void make_unknown_schema_format(const std::string& path) {
    run_sql(path, "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID;");
    std::string bytes = read_bytes(path);
    // The field is stored with its high byte first, so byte 47 is the low one and the format
    // becomes 9. SQLite's known formats are 1 to 4.
    bytes[47] = 9;
    write_bytes(path, bytes);
}

// A table whose declaration reads fine but cannot be written: its CHECK names no column.
void make_unwritable_table(const std::string& path) {
    // With writable_schema on, SQLite stores the new declaration without checking it against the
    // table. The rows stay readable, so a store that only tried to read would accept the file and
    // then fail at its first write.
    run_sql(path,
            "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID;"
            "INSERT INTO settings VALUES ('Level', 'int', 1);"
            "PRAGMA writable_schema = ON;"
            "UPDATE sqlite_schema SET sql = 'CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL,"
            " type TEXT NOT NULL CHECK (tipe = ''int''), value) WITHOUT ROWID' WHERE name = 'settings';");
}

// The last argument names each test after its file, so a failure shows "WrongColumns" and not an
// index. The two damaged stores share one builder through lambdas that fix the journal mode.
INSTANTIATE_TEST_SUITE_P(
    Files, SettingsStoreRefuses,
    ::testing::Values(BadFile{"TextFile", make_text_file}, BadFile{"RandomBytes", make_random_bytes},
                      BadFile{"DamagedPages", [](const std::string& p) { make_damaged_store(p, false); }},
                      BadFile{"DamagedWriteAheadStore", [](const std::string& p) { make_damaged_store(p, true); }},
                      BadFile{"ForeignDatabase", make_foreign_database}, BadFile{"WrongColumns", make_wrong_columns},
                      BadFile{"MistypedRow", make_mistyped_row}, BadFile{"ViewNamedSettings", make_view_named_settings},
                      BadFile{"KeysOutOfOrder", make_keys_out_of_order},
                      BadFile{"KeyNotTheWholePrimaryKey", make_key_not_the_whole_primary_key},
                      BadFile{"UnknownSchemaFormat", make_unknown_schema_format},
                      BadFile{"UnwritableTable", make_unwritable_table}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

// SQLite reads a table from its declaration, whatever the schema row's type column says; so does
// the store.
TEST_F(SettingsStoreTest, SchemaRowTypedInCapitalsIsStillTheTable) {
    fs::create_directories(fs::path(path).parent_path());
    run_sql(path,
            "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID;"
            "INSERT INTO settings VALUES ('Level', 'int', 4);"
            "PRAGMA writable_schema = ON;"
            "UPDATE sqlite_schema SET type = 'Table' WHERE name = 'settings';");
    {
        SettingsStore store(path);
        EXPECT_EQ(store.get_int("Level"), 4);
        // Reading is not enough: the write and the reopening below show that the table also takes
        // new values.
        store.set_int("Level", 5);
    }
    EXPECT_EQ(SettingsStore(path).get_int("Level"), 5);
}

TEST_F(SettingsStoreObserved, AFailedWriteLeavesTheOldValueReadable) {
    // The trigger refuses only the value 13, so the key keeps its good 500 and the failure happens
    // while overwriting an existing row.
    run_sql(path,
            "CREATE TRIGGER refuse_13 BEFORE UPDATE ON settings WHEN NEW.value = 13"
            " BEGIN SELECT RAISE(ABORT, 'injected fault'); END;");
    EXPECT_THROW(store->set_int("TotalEarning", 13), SettingsStoreError);
    EXPECT_EQ(store->get_int("TotalEarning"), 500);
    // A group has its own path to the file, so it is checked as well as the single write. Each
    // adds one failed report, two in all.
    EXPECT_THROW(store->transaction([](SettingsStore::Batch& batch) { batch.set_int("TotalEarning", 13); }),
                 SettingsStoreError);
    EXPECT_EQ(store->get_int("TotalEarning"), 500);
    ASSERT_EQ(writes.size(), 2u);
    for (const SettingsWrite& write : writes) EXPECT_FALSE(write.ok) << write.key;
    store.emplace(path);
    EXPECT_EQ(store->get_int("TotalEarning"), 500);
}

// Kills a child process of the test in the middle of a transaction of its own connection, big
// enough to spill to the file: what a kill of an older version of this program left behind.
void leave_hot_journal(const std::string& path) {
    // Expects a table called settings with three columns, one of them named value, in a file that
    // uses a rollback journal.
    pid_t pid = fork();
    if (pid == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        // With a cache of one page, SQLite must write changed pages to the file before the commit.
        // The file then holds 999 in place of the old values, and only the journal can bring them
        // back.
        sqlite3_exec(db,
                     "PRAGMA cache_size = 1; BEGIN;"
                     "UPDATE settings SET value = 999;"
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
                     " INSERT INTO settings SELECT 'Junk' || i, 'string', printf('%0200d', i) FROM n;",
                     nullptr, nullptr, nullptr);
        // SIGKILL cannot be caught, so nothing rolls back and the journal stays. It also keeps the
        // child from running on into the rest of the test.
        raise(SIGKILL);
    }
    int status = 0;
    // Waits until the child is gone, and its file locks with it, before anyone else opens the
    // database.
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    // An empty or missing journal would mean that nothing had spilled, and the tests built on this
    // would prove nothing.
    ASSERT_GT(fs::file_size(path + "-journal"), 0u);
}

TEST_F(SettingsStoreTest, HotJournalIsRolledBackNotRefused) {
    fs::create_directories(fs::path(path).parent_path());
    run_sql(path,
            "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID;"
            "INSERT INTO settings VALUES ('TotalEarning', 'int', 500);");
    leave_hot_journal(path);
    {
        SettingsStore store(path);
        // The 500 comes from the journal. A store that ignored it would read the 999 already
        // written to the file, and would find the junk keys too.
        EXPECT_EQ(store.get_int("TotalEarning"), 500);
        EXPECT_FALSE(store.has_key("Junk1"));
        store.set_int("Level", 2);
        // Checked while the store is still open: the journal was dealt with on opening or by the
        // write, not on closing.
        EXPECT_FALSE(fs::exists(path + "-journal"));
    }
    SettingsStore store(path);
    EXPECT_EQ(store.get_int("TotalEarning"), 500);
    EXPECT_EQ(store.get_int("Level"), 2);
    EXPECT_EQ(query_text(path, "PRAGMA journal_mode"), "wal");
}

TEST_F(SettingsStoreTest, RefusedFileWithAHotJournalKeepsBothFiles) {
    fs::create_directories(fs::path(path).parent_path());
    // The first column is called name, not key, so this is not a settings table even after a
    // rollback.
    run_sql(path,
            "CREATE TABLE settings (name TEXT PRIMARY KEY, type TEXT, value);"
            "INSERT INTO settings VALUES ('TotalEarning', 'int', 500);");
    leave_hot_journal(path);
    const std::string file = read_bytes(path);
    const std::string journal = read_bytes(path + "-journal");
    try {
        SettingsStore store(path);
        FAIL() << "the file should have been refused";
    } catch (const SettingsStoreError& error) {
        EXPECT_NE(std::string(error.what()).find("is not a readable settings database"), std::string::npos)
            << error.what();
    }
    // The old values now exist only in the journal. Rolling it back would change a file that is
    // not the store's, and deleting it would lose those values for good.
    EXPECT_EQ(read_bytes(path), file);
    EXPECT_EQ(read_bytes(path + "-journal"), journal);
}

// A new store is made under another name and renamed into place; what a launch killed while
// making it left is cleared, and side files of a store deleted since are not read into the new one.
TEST_F(SettingsStoreTest, NewStoreIgnoresLeftoversOfEarlierStores) {
    fs::create_directories(fs::path(path).parent_path());
    write_bytes(path + ".new", "half a store");
    write_bytes(path + ".new-journal", "its journal");
    pid_t pid = fork();
    if (pid == 0) {
        // The store is never deleted and the child is killed, so its write of 777 stays in a real
        // write-ahead log that a clean close would have folded into the database.
        SettingsStore* store = new SettingsStore(path + ".old");
        store->set_int("TotalEarning", 777);
        raise(SIGKILL);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_GT(fs::file_size(path + ".old-wal"), 0u);
    // Puts the log and its index where SQLite would look for those of the new store, with no main
    // file beside them. If they were picked up, 777 would appear as TotalEarning.
    fs::rename(path + ".old-wal", path + "-wal");
    fs::rename(path + ".old-shm", path + "-shm");

    {
        SettingsStore store(path);
        EXPECT_FALSE(store.has_key("TotalEarning"));
        store.set_int("Level", 3);
    }
    for (const char* leftover : {".new", ".new-journal", ".new-wal", ".new-shm"})
        EXPECT_FALSE(fs::exists(path + leftover)) << leftover;
    // Pages from the old log mixed into the new file could leave the wanted key readable and still
    // damage the database.
    EXPECT_EQ(query_text(path, "PRAGMA integrity_check"), "ok");
    SettingsStore store(path);
    EXPECT_FALSE(store.has_key("TotalEarning"));
    EXPECT_EQ(store.get_int("Level"), 3);
}

TEST_F(SettingsStoreTest, UnopenablePathIsRefusedClearly) {
    struct Case {
        const char* name;
        std::string store_path;
        void (*prepare)(const std::string& dir);
    };
    // Both paths lie directly in the temporary folder and not in "persistent", and they use
    // different names, so the cases do not disturb each other.
    const Case cases[] = {
        {"folder in place of the file", dir + "/prefs.db",
         [](const std::string& d) { fs::create_directory(d + "/prefs.db"); }},
        {"file in place of the folder", dir + "/blocker/prefs.db",
         [](const std::string& d) { write_bytes(d + "/blocker", "x"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare(dir);
        try {
            SettingsStore store(c.store_path);
            ADD_FAILURE() << "the path should have been refused";
        } catch (const SettingsStoreError& error) {
            EXPECT_NE(std::string(error.what()).find("settings store " + c.store_path + " cannot be opened"),
                      std::string::npos)
                << error.what();
        }
    }
    // The refusal must leave the obstacle as it was: the folder still empty and the blocking file
    // unchanged.
    EXPECT_TRUE(fs::is_empty(dir + "/prefs.db"));
    EXPECT_EQ(read_bytes(dir + "/blocker"), "x");
}

// A link at the store's path is refused and left as it is: neither replaced by a new store (a
// link that leads nowhere) nor written through (one that leads to a store elsewhere).
TEST_F(SettingsStoreTest, ALinkInPlaceOfTheStoreIsRefusedUntouched) {
    fs::create_directories(dir + "/elsewhere");
    const std::string real = dir + "/elsewhere/settings.db";
    {
        SettingsStore store(real);
        store.set_int("TotalEarning", 500);
    }
    // Taken after the store has closed, so the bytes are settled and can be compared after each
    // attempt.
    const std::string real_bytes = read_bytes(real);
    struct Case {
        const char* name;
        std::string target;
    };
    // The relative target is resolved from the folder of the link, so it leads to the same store
    // as the second case.
    for (const Case& c : {Case{"a link to nothing", dir + "/elsewhere/missing.db"}, Case{"a link to a store", real},
                          Case{"a relative link", "elsewhere/settings.db"}}) {
        SCOPED_TRACE(c.name);
        const std::string link = dir + "/settings.db";
        // Removes the link of the previous round and not what it leads to. In the first round
        // there is nothing to remove, which is no error.
        fs::remove(link);
        fs::create_symlink(c.target, link);
        try {
            SettingsStore store(link);
            ADD_FAILURE() << "the link should have been refused";
        } catch (const SettingsStoreError& error) {
            EXPECT_NE(
                std::string(error.what()).find("settings store " + link + " cannot be opened (it is a symbolic link"),
                std::string::npos)
                << error.what();
        }
        // symlink_status looks at the link itself, where status would follow it to the target.
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
        EXPECT_EQ(fs::read_symlink(link), c.target);
        for (const char* side : {"-wal", "-shm", "-journal", ".new"}) EXPECT_FALSE(fs::exists(link + side)) << side;
        // Opening through the dangling link would have created its target.
        EXPECT_FALSE(fs::exists(dir + "/elsewhere/missing.db"));
        EXPECT_EQ(read_bytes(real), real_bytes);
    }
    EXPECT_EQ(SettingsStore(real).get_int("TotalEarning"), 500);
}

// Durability across a killed process: a child writes and reports each write that returned; the
// parent kills it with SIGKILL and reads everything reported back from the file.

void write_all(int fd, const void* data, std::size_t size) {
    // A report is four bytes, which a pipe takes in one piece, so a short count means a real
    // error. _exit ends the child at once, without running the exit handlers and buffers it
    // inherited from the test program.
    if (write(fd, data, size) != static_cast<ssize_t>(size)) _exit(3);
}

// Returns in the parent only. The child stays in one of the two loops until it is killed, or
// leaves through _exit, so it does not run the test a second time.
pid_t start_child(const std::string& path, int report_fd, bool loop) {
    pid_t pid = fork();
    if (pid != 0) return pid;
    try {
        SettingsStore store(path);
        if (!loop) {
            store.set_int("TotalEarning", 4242);
            store.set_string("GameOver", "LevelComplete");
            std::int32_t done = 0;
            write_all(report_fd, &done, sizeof done);
            // Sleeps with the store still open, so the kill comes before any work the destructor
            // might do to make the writes last.
            for (;;) pause();
        }
        for (std::int32_t i = 0;; ++i) {
            store.set_int("Count" + std::to_string(i), i);
            // Sent only after set_int has returned, so each number that reaches the parent stands
            // for a write the store has promised to keep.
            write_all(report_fd, &i, sizeof i);
        }
    } catch (...) {
        // An exception must not climb into the test framework inside the child, which would go on
        // as a second test run.
        _exit(2);
    }
}

class SettingsStoreCrash : public SettingsStoreTest {
protected:
    // Starts the child and returns what it reported before and after it was killed. The kill
    // comes once `reports_before_kill` reports have arrived.
    std::vector<std::int32_t> run_and_kill(bool loop, std::size_t reports_before_kill) {
        int fds[2];
        // An EXPECT, because an ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ(pipe(fds), 0);
        pid_t pid = start_child(path, fds[1], loop);
        // The parent has to give up its own writing end. Otherwise the pipe would stay open after
        // the child's death and the read loop would wait for ever.
        close(fds[1]);
        std::vector<std::int32_t> reports;
        std::int32_t value = 0;
        bool killed = false;
        // Goes on reading after the kill until the pipe is empty. Reports sent just before the
        // child died are still in it, and their writes have to survive as well.
        while (read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) {
            reports.push_back(value);
            if (!killed && reports.size() >= reports_before_kill) {
                kill(pid, SIGKILL);
                killed = true;
            }
        }
        close(fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        // The wait status tells the intended kill from an exit with code 2 or 3, which would mean
        // that the child had failed by itself.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
        return reports;
    }
};

TEST_F(SettingsStoreCrash, WriteSurvivesKillAfterItReturned) {
    // The child reports once, after both of its writes, so a single report covers the two values
    // checked below.
    ASSERT_EQ(run_and_kill(false, 1).size(), 1u);
    SettingsStore store(path);
    EXPECT_EQ(store.get_int("TotalEarning"), 4242);
    EXPECT_EQ(store.get_string("GameOver"), "LevelComplete");
}

TEST_F(SettingsStoreCrash, EveryReportedWriteSurvivesKillInsideWriteLoop) {
    const std::vector<std::int32_t> reports = run_and_kill(true, 20);
    // The child keeps writing until the signal reaches it, so there may be more than 20 reports.
    ASSERT_GE(reports.size(), 20u);
    SettingsStore store(path);
    for (std::int32_t i : reports) EXPECT_EQ(store.get_int("Count" + std::to_string(i), -1), i);
    // At most the one write in flight at the kill landed unreported.
    EXPECT_FALSE(store.has_key("Count" + std::to_string(reports.back() + 2)));
    store.set_int("AfterCrash", 1);  // the recovered file takes writes again
    EXPECT_EQ(store.get_int("AfterCrash"), 1);
}

}  // namespace
