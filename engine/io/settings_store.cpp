#include "engine/io/settings_store.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>

namespace engine {

namespace {

// The type check is spelled with OR: an IN list would build a temporary index on every write.
constexpr const char* k_create_table =
    "CREATE TABLE IF NOT EXISTS settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK (type = 'int' OR type = 'float' OR type = 'string'),"
    " value"
    ") WITHOUT ROWID";

constexpr const char* k_upsert =
    "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";

const char* type_name(const SettingsStore::Value& value) {
    switch (value.index()) {
        case 0: return "int";
        case 1: return "float";
        default: return "string";
    }
}

SettingsType type_of_value(const SettingsStore::Value& value) {
    switch (value.index()) {
        case 0: return SettingsType::Int;
        case 1: return SettingsType::Float;
        default: return SettingsType::String;
    }
}

std::string value_text(const SettingsStore::Value& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) return std::to_string(*i);
    if (const auto* f = std::get_if<float>(&value)) {
        // Shortest text that reads back as the same float, and free of the C locale.
        char buffer[32];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, *f);
        return std::string(buffer, result.ptr);
    }
    return std::get<std::string>(value);
}

// sqlite3_bind_text reads a null pointer as SQL NULL, which an empty string_view may carry.
const char* text_pointer(std::string_view text) { return text.data() ? text.data() : ""; }

std::string not_readable(const std::string& path, const std::string& detail) {
    return "settings store " + path + " is not a readable settings database (" + detail +
           "); move it aside or delete it to start with empty settings";
}

std::string cannot_open(const std::string& path, const std::string& detail) {
    return "settings store " + path + " cannot be opened (" + detail +
           "); make sure the path is a file in a folder this program may write to";
}

struct ConnectionCloser {
    void operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }
};
struct StatementCloser {
    void operator()(sqlite3_stmt* stmt) const noexcept { sqlite3_finalize(stmt); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementCloser>;

// The file has a hot rollback journal: a transaction was cut off and must be rolled back, which a
// read-only connection cannot do.
struct HotJournal {};

// Failures that say nothing about the file itself: the folder, the disk, locks, memory. Every
// other failure while reading an existing file means it is not a settings database we can read.
bool is_environment_failure(int rc) {
    switch (rc & 0xff) {
        case SQLITE_CANTOPEN:
        case SQLITE_IOERR:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_PERM:
        case SQLITE_READONLY:
        case SQLITE_FULL:
        case SQLITE_AUTH:
        case SQLITE_PROTOCOL:
        case SQLITE_INTERRUPT: return true;
        default: return false;
    }
}

[[noreturn]] void throw_read_failure(const std::string& path, sqlite3* db, int rc) {
    if (rc == SQLITE_READONLY_ROLLBACK) throw HotJournal{};
    std::string detail = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (is_environment_failure(rc)) throw SettingsStoreError(cannot_open(path, detail));
    throw SettingsStoreError(not_readable(path, detail));
}

Connection open_connection(const std::string& file, int flags, const std::string& shown) {
    sqlite3* raw = nullptr;
    // No following of a symbolic link at the path: a link in its place is refused before opening,
    // and this closes the gap between that check and the open.
    int rc = sqlite3_open_v2(file.c_str(), &raw, flags | SQLITE_OPEN_NOFOLLOW, nullptr);
    Connection db(raw);
    if (rc != SQLITE_OK) throw SettingsStoreError(cannot_open(shown, raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)));
    sqlite3_extended_result_codes(db.get(), 1);
    return db;
}

Statement prepare_read(const std::string& path, sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    Statement stmt(raw);
    if (rc != SQLITE_OK) throw_read_failure(path, db, rc);
    return stmt;
}

std::string column_string(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

// The whole-file check: b-tree structure, key order and uniqueness, NOT NULL and CHECK
// constraints. Unlike the quick check it finds rows out of key order, which would let a later
// write add a second row for a key. A settings store is small, so it costs little.
void check_integrity(const std::string& path, sqlite3* db) {
    Statement check = prepare_read(path, db, "PRAGMA integrity_check(1)");
    int rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) throw_read_failure(path, db, rc);
    std::string verdict = column_string(check.get(), 0);
    if (verdict != "ok") throw SettingsStoreError(not_readable(path, "integrity check: " + verdict));
}

// Whether the file holds nothing at all (new or empty), so the settings table may be created.
// Otherwise it must hold a real table "settings" whose key column alone is the primary key.
bool check_schema(const std::string& path, sqlite3* db) {
    Statement objects = prepare_read(path, db,
                                     "SELECT count(*),"
                                     " (SELECT type FROM pragma_table_list WHERE schema = 'main' AND name = 'settings')"
                                     " FROM sqlite_schema");
    int rc = sqlite3_step(objects.get());
    if (rc != SQLITE_ROW) throw_read_failure(path, db, rc);
    if (sqlite3_column_int(objects.get(), 0) == 0) return true;
    const std::string kind = column_string(objects.get(), 1);
    if (kind.empty()) throw SettingsStoreError(not_readable(path, "it has no settings table"));
    if (kind != "table") throw SettingsStoreError(not_readable(path, "its settings table is a " + kind));

    Statement columns = prepare_read(path, db, "PRAGMA table_info(settings)");
    std::vector<std::string> names;
    bool key_alone_is_primary = true;
    while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
        names.push_back(column_string(columns.get(), 1));
        const bool primary = sqlite3_column_int(columns.get(), 5) != 0;
        if (primary != (names.back() == "key")) key_alone_is_primary = false;
    }
    if (rc != SQLITE_DONE) throw_read_failure(path, db, rc);
    if (names != std::vector<std::string>{"key", "type", "value"})
        throw SettingsStoreError(not_readable(path, "its settings table has the wrong columns"));
    if (!key_alone_is_primary)
        throw SettingsStoreError(not_readable(path, "its settings table is not keyed by key alone"));
    return false;
}

std::optional<SettingsStore::Value> row_value(sqlite3_stmt* stmt, std::string_view type) {
    int storage = sqlite3_column_type(stmt, 2);
    if (type == "int" && storage == SQLITE_INTEGER) {
        sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
        return SettingsStore::Value(static_cast<std::int32_t>(v));
    }
    if (type == "float") {
        // SQLite stores a NaN as NULL.
        if (storage == SQLITE_NULL) return SettingsStore::Value(std::numeric_limits<float>::quiet_NaN());
        if (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)
            return SettingsStore::Value(static_cast<float>(sqlite3_column_double(stmt, 2)));
    }
    if (type == "string" && storage == SQLITE_TEXT) return SettingsStore::Value(column_string(stmt, 2));
    return std::nullopt;
}

void remove_quietly(const std::string& file) {
    std::error_code ec;
    std::filesystem::remove(file, ec);
}

// SQLite's side files of a database: its rollback journal, write-ahead log and log index.
constexpr const char* k_side_suffixes[] = {"-journal", "-wal", "-shm"};

void sync_path(const std::string& path, int flags) {
    int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) throw std::system_error(errno, std::generic_category(), "cannot open " + path);
    int rc = ::fsync(fd);
    int error = errno;
    ::close(fd);
    if (rc != 0) throw std::system_error(error, std::generic_category(), "cannot sync " + path);
}

// A private copy of a folder's worth of files, removed at the end.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& shown) {
        std::string pattern = (std::filesystem::temp_directory_path() / "wf-settings-check-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw SettingsStoreError(cannot_open(
                shown,
                "no temporary folder to check its interrupted transaction in: " + std::string(std::strerror(errno))));
        m_path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

}  // namespace

void SettingsStore::DbCloser::operator()(sqlite3* db) const noexcept {
    // With a size limit set, closing a persistent WAL truncates it to nothing, and the next launch
    // would grow it again block by block. Without one the close checkpoints and keeps the file.
    sqlite3_exec(db, "PRAGMA journal_size_limit=-1", nullptr, nullptr, nullptr);
    // close_v2 waits for statements still alive, so the order of member teardown cannot leak.
    sqlite3_close_v2(db);
}

void SettingsStore::StmtFinalizer::operator()(sqlite3_stmt* stmt) const noexcept { sqlite3_finalize(stmt); }

SettingsStore::SettingsStore(std::string path) : m_path(std::move(path)) {
    namespace fs = std::filesystem;
    const fs::path file(m_path);
    std::error_code ec;
    if (file.has_parent_path()) {
        fs::create_directories(file.parent_path(), ec);
        if (ec)
            throw SettingsStoreError(cannot_open(
                m_path, "its folder " + file.parent_path().string() + " cannot be created: " + ec.message()));
    }
    // The link itself, not what it names: a store that is a link (to a store elsewhere, or to
    // nothing) is refused and left as it is, rather than written through or replaced.
    const fs::file_status status = fs::symlink_status(file, ec);
    if (fs::is_symlink(status))
        throw SettingsStoreError(cannot_open(m_path, "it is a symbolic link; the store must be a file of its own"));
    const bool exists = fs::exists(status);
    if (exists && !fs::is_regular_file(status))
        throw SettingsStoreError(cannot_open(m_path, "something other than a file is in its place"));

    // An existing file is read and checked before anything writes to it, so a file that is
    // refused keeps its bytes: no journal-mode switch, no table, no recovery write. A reader of a
    // WAL-mode file creates the -wal and -shm files; those are removed again if the check made them.
    const std::string wal = m_path + "-wal";
    const std::string shm = m_path + "-shm";
    const bool had_wal = fs::exists(wal, ec);
    const bool had_shm = fs::exists(shm, ec);
    try {
        if (!exists || load_existing()) create_file();
        open_for_writing();
    } catch (const SettingsStoreError&) {
        if (m_db)  // closing must not checkpoint a WAL into the file it refuses
            sqlite3_db_config(m_db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        m_upsert.reset();
        m_begin.reset();
        m_commit.reset();
        m_rollback.reset();
        m_db.reset();
        if (exists) {
            if (!had_wal && fs::exists(wal, ec) && fs::file_size(wal, ec) == 0) fs::remove(wal, ec);
            if (!had_shm) fs::remove(shm, ec);
        }
        throw;
    }
}

bool SettingsStore::load_existing() {
    try {
        return read_file(m_path, SQLITE_OPEN_READONLY);
    } catch (const HotJournal&) {}
    // A hot journal is rolled back by the first connection that may write. That happens on a
    // private copy of the file and its journal, so the file is checked as it will be after the
    // rollback and still keeps its bytes if it is refused; the writing connection that opens an
    // accepted file rolls the real one back.
    ScratchFolder scratch(m_path);
    const std::string copy = scratch.path() + "/settings.db";
    std::error_code ec;
    for (const char* suffix : {"", "-journal"}) {
        std::filesystem::copy_file(m_path + suffix, copy + suffix, ec);
        if (ec)
            throw SettingsStoreError(
                cannot_open(m_path, "its interrupted transaction cannot be checked: " + ec.message()));
    }
    m_values = {};
    try {
        return read_file(copy, SQLITE_OPEN_READWRITE);
    } catch (const HotJournal&) {
        throw SettingsStoreError(cannot_open(m_path, "its interrupted transaction cannot be rolled back"));
    }
}

bool SettingsStore::read_file(const std::string& file, int flags) {
    Connection reader = open_connection(file, flags, m_path);
    check_integrity(m_path, reader.get());
    if (check_schema(m_path, reader.get())) return true;
    // Preparing the write writes nothing, but checks what the table's declaration asks of a
    // write (constraints, triggers), so that a table this store cannot write is refused here.
    {
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v2(reader.get(), k_upsert, -1, &raw, nullptr);
        sqlite3_finalize(raw);
        if (rc != SQLITE_OK) {
            if (is_environment_failure(rc) || rc == SQLITE_READONLY_ROLLBACK)
                throw_read_failure(m_path, reader.get(), rc);
            throw SettingsStoreError(not_readable(
                m_path, "its settings table cannot take writes: " + std::string(sqlite3_errmsg(reader.get()))));
        }
    }
    Statement rows = prepare_read(m_path, reader.get(), "SELECT key, type, value FROM settings");
    int rc;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        std::string key = column_string(rows.get(), 0);
        std::optional<Value> value = row_value(rows.get(), column_string(rows.get(), 1));
        if (!value)
            throw SettingsStoreError(not_readable(m_path, "the value of key \"" + key + "\" does not match its type"));
        m_values.assign(key, std::move(*value));
    }
    if (rc != SQLITE_DONE) throw_read_failure(m_path, reader.get(), rc);
    return false;
}

void SettingsStore::create_file() {
    // A new store is made whole under another name and renamed into place, so that the file at
    // the store's path is in WAL mode from its first transaction. Making it in place would switch
    // an empty file to WAL through a rollback journal, and a kill at that moment would leave a
    // hot journal behind.
    const std::string temporary = m_path + ".new";
    auto remove_with_side_files = [](const std::string& file) {
        remove_quietly(file);
        for (const char* suffix : k_side_suffixes) remove_quietly(file + suffix);
    };
    remove_with_side_files(temporary);  // left by a launch killed while creating its store
    {
        Connection db = open_connection(temporary, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, m_path);
        for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", k_create_table}) {
            char* error = nullptr;
            if (sqlite3_exec(db.get(), sql, nullptr, nullptr, &error) != SQLITE_OK) {
                std::string detail = error ? error : sqlite3_errmsg(db.get());
                sqlite3_free(error);
                db.reset();
                remove_with_side_files(temporary);
                throw SettingsStoreError(cannot_open(m_path, detail));
            }
        }
        // Closing the only connection checkpoints the table into the file and syncs it.
        if (sqlite3_close(db.release()) != SQLITE_OK)
            throw SettingsStoreError(cannot_open(m_path, "the new file could not be closed"));
    }
    try {
        sync_path(temporary, O_RDONLY);
        // Side files of an earlier store at this path would be read as belonging to the new one.
        for (const char* suffix : k_side_suffixes) remove_quietly(m_path + suffix);
        if (::rename(temporary.c_str(), m_path.c_str()) != 0)
            throw std::system_error(errno, std::generic_category(), "cannot rename " + temporary);
        const std::filesystem::path folder = std::filesystem::path(m_path).parent_path();
        sync_path(folder.empty() ? std::string(".") : folder.string(), O_RDONLY | O_DIRECTORY);
    } catch (const std::system_error& error) {
        remove_with_side_files(temporary);
        throw SettingsStoreError(cannot_open(m_path, error.what()));
    }
}

void SettingsStore::open_for_writing() {
    m_db.reset(open_connection(m_path, SQLITE_OPEN_READWRITE, m_path).release());

    // The statements are prepared before the journal-mode switch below may write to the file.
    auto prepare = [this](const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v3(m_db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(stmt);
            std::string detail = sqlite3_errmsg(m_db.get());
            throw SettingsStoreError(is_environment_failure(rc) ? cannot_open(m_path, detail)
                                                                : not_readable(m_path, detail));
        }
        return StmtHandle(stmt);
    };
    m_upsert = prepare(k_upsert);
    m_begin = prepare("BEGIN IMMEDIATE");
    m_commit = prepare("COMMIT");
    m_rollback = prepare("ROLLBACK");

    auto exec = [this](const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(m_db.get(), sql, nullptr, nullptr, &error) != SQLITE_OK) {
            std::string detail = error ? error : sqlite3_errmsg(m_db.get());
            sqlite3_free(error);
            throw SettingsStoreError(cannot_open(m_path, detail));
        }
    };
    // WAL with synchronous=FULL: a commit returns only after its WAL frames are fsync-ed.
    std::string mode;
    {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(m_db.get(), "PRAGMA journal_mode=WAL", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            mode = column_string(stmt, 0);
        sqlite3_finalize(stmt);
    }
    if (mode != "wal")
        throw SettingsStoreError(cannot_open(
            m_path, "write-ahead logging could not be switched on: " + std::string(sqlite3_errmsg(m_db.get()))));
    exec("PRAGMA synchronous=FULL");
    // The WAL file is kept between launches and checkpointed every 256 pages, so once it has
    // grown a commit rewrites blocks that exist and costs one fsync. The size limit cuts it back
    // after a checkpoint if one large transaction made it grow past its usual size.
    int persist = 1;
    sqlite3_file_control(m_db.get(), "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    exec("PRAGMA wal_autocheckpoint=256");
    exec("PRAGMA journal_size_limit=2097152");
}

SettingsStore::~SettingsStore() = default;
SettingsStore::SettingsStore(SettingsStore&&) noexcept = default;
SettingsStore& SettingsStore::operator=(SettingsStore&&) noexcept = default;

const SettingsStore::Value* SettingsStore::find(std::string_view key) const { return m_values.find(key); }

int SettingsStore::get_int(std::string_view key, int default_value) const {
    const Value* value = find(key);
    const auto* i = value ? std::get_if<std::int32_t>(value) : nullptr;
    return i ? *i : default_value;
}

float SettingsStore::get_float(std::string_view key, float default_value) const {
    const Value* value = find(key);
    const auto* f = value ? std::get_if<float>(value) : nullptr;
    return f ? *f : default_value;
}

std::string SettingsStore::get_string(std::string_view key) const {
    const std::string* s = find_string(key);
    return s ? *s : std::string();
}

const std::string* SettingsStore::find_string(std::string_view key) const {
    const Value* value = find(key);
    return value ? std::get_if<std::string>(value) : nullptr;
}

bool SettingsStore::has_key(std::string_view key) const { return find(key) != nullptr; }

std::optional<SettingsType> SettingsStore::type_of(std::string_view key) const {
    const Value* value = find(key);
    if (!value) return std::nullopt;
    return type_of_value(*value);
}

void SettingsStore::set_int(std::string_view key, std::int32_t value) { write(key, Value(value)); }

void SettingsStore::set_float(std::string_view key, float value) { write(key, Value(value)); }

void SettingsStore::set_string(std::string_view key, std::string_view value) { write(key, Value(std::string(value))); }

void SettingsStore::set_write_observer(std::function<void(const SettingsWrite&)> observer) {
    m_observer = std::move(observer);
}

void SettingsStore::write(std::string_view key, Value value) {
    if (m_in_group)
        throw std::logic_error("settings store " + m_path + ": key \"" + std::string(key) +
                               "\" written on the store inside a transaction; write it through the Batch");
    // Outside an explicit transaction the statement is its own transaction: one commit, one fsync.
    try {
        bind_and_step(key, value, "write");
    } catch (const SettingsStoreError& error) {
        notify_failure(key, value, error.reason());
        throw;
    }
    apply(key, std::move(value));
    notify(key, *find(key));
}

void SettingsStore::begin_group() {
    if (m_in_group) throw std::logic_error("settings store " + m_path + ": transactions do not nest");
    m_in_group = true;
}

void SettingsStore::commit_group(Batch& batch) {
    if (batch.m_writes.empty()) return;
    try {
        exec_stmt(m_begin.get(), "begin a transaction");
        try {
            for (const Batch::Pending& pending : batch.m_writes) bind_and_step(pending.key, pending.value, "write");
            exec_stmt(m_commit.get(), "commit a transaction");
        } catch (...) {
            // A failed COMMIT may leave the transaction open; a failed I/O may already have ended it.
            if (!sqlite3_get_autocommit(m_db.get())) {
                sqlite3_step(m_rollback.get());
                sqlite3_reset(m_rollback.get());
            }
            throw;
        }
    } catch (const SettingsStoreError& error) {
        // The whole group is lost: each of its writes is reported as failed.
        for (const Batch::Pending& pending : batch.m_writes) notify_failure(pending.key, pending.value, error.reason());
        throw;
    }
    for (const Batch::Pending& pending : batch.m_writes) apply(pending.key, pending.value);
    for (const Batch::Pending& pending : batch.m_writes) notify(pending.key, pending.value);
}

void SettingsStore::bind_and_step(std::string_view key, const Value& value, const char* what) {
    sqlite3_stmt* stmt = m_upsert.get();
    sqlite3_bind_text(stmt, 1, text_pointer(key), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(stmt, 2, type_name(value), -1, SQLITE_STATIC);
    if (const auto* i = std::get_if<std::int32_t>(&value))
        sqlite3_bind_int(stmt, 3, *i);
    else if (const auto* f = std::get_if<float>(&value))
        sqlite3_bind_double(stmt, 3, static_cast<double>(*f));
    else {
        const std::string& s = std::get<std::string>(value);
        sqlite3_bind_text(stmt, 3, s.c_str(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    int rc = sqlite3_step(stmt);
    std::string error = rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(m_db.get());
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc != SQLITE_DONE)
        throw SettingsStoreError(
            "settings store " + m_path + ": could not " + what + " key \"" + std::string(key) + "\": " + error, error);
}

void SettingsStore::exec_stmt(sqlite3_stmt* stmt, const char* what) {
    int rc = sqlite3_step(stmt);
    std::string error = rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(m_db.get());
    sqlite3_reset(stmt);
    if (rc != SQLITE_DONE)
        throw SettingsStoreError("settings store " + m_path + ": could not " + what + ": " + error, error);
}

void SettingsStore::apply(std::string_view key, Value value) { m_values.assign(key, std::move(value)); }

void SettingsStore::notify(std::string_view key, const Value& value) const {
    if (m_observer) m_observer(SettingsWrite{std::string(key), type_of_value(value), value_text(value), true, {}});
}

void SettingsStore::notify_failure(std::string_view key, const Value& value, const std::string& reason) const {
    if (m_observer)
        m_observer(SettingsWrite{std::string(key), type_of_value(value), value_text(value), false,
                                 reason.empty() ? std::string("the write failed") : reason});
}

// Batch: pending writes shadow the store's values until the group commits.

const SettingsStore::Value* SettingsStore::Batch::find(std::string_view key) const {
    for (auto it = m_writes.rbegin(); it != m_writes.rend(); ++it)
        if (it->key == key) return &it->value;
    return m_store.find(key);
}

void SettingsStore::Batch::set_int(std::string_view key, std::int32_t value) {
    m_writes.push_back({std::string(key), Value(value)});
}

void SettingsStore::Batch::set_float(std::string_view key, float value) {
    m_writes.push_back({std::string(key), Value(value)});
}

void SettingsStore::Batch::set_string(std::string_view key, std::string_view value) {
    m_writes.push_back({std::string(key), Value(std::string(value))});
}

int SettingsStore::Batch::get_int(std::string_view key, int default_value) const {
    const Value* value = find(key);
    const auto* i = value ? std::get_if<std::int32_t>(value) : nullptr;
    return i ? *i : default_value;
}

float SettingsStore::Batch::get_float(std::string_view key, float default_value) const {
    const Value* value = find(key);
    const auto* f = value ? std::get_if<float>(value) : nullptr;
    return f ? *f : default_value;
}

std::string SettingsStore::Batch::get_string(std::string_view key) const {
    const Value* value = find(key);
    const auto* s = value ? std::get_if<std::string>(value) : nullptr;
    return s ? *s : std::string();
}

bool SettingsStore::Batch::has_key(std::string_view key) const { return find(key) != nullptr; }

}  // namespace engine
