// The settings store: a persistent map from string keys to 32-bit ints, floats and strings,
// kept in one SQLite file and mirrored in memory so that reads never touch the disk.
// Every write, and every group of writes, is committed and fsync-ed before it returns, and the
// memory copy changes only after the commit. One store object owns its file; it is meant for one
// thread (the main thread) and one process at a time.
//
// The file is in WAL mode from its first transaction (a new store is made under another name and
// renamed into place), so a kill at any moment leaves either no file or a whole one. An existing
// file is checked in full before anything writes to it, and a file that is refused keeps every
// byte; one left with a hot rollback journal (a transaction cut off by an older program) is
// checked as it will be after its rollback, and then rolled back.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/io/settings_table.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

enum class SettingsType { Int, Float, String };

// A store that cannot be opened, is not a settings database, or failed a write.
// The text names the file and, where the player can do something about it, says what.
class SettingsStoreError : public std::runtime_error {
public:
    explicit SettingsStoreError(const std::string& message, std::string reason = {})
        : std::runtime_error(message), m_reason(std::move(reason)) {}

    // For a failed write: the database's own words ("database is locked", "attempt to write a
    // readonly database"), without the path; empty for other failures.
    const std::string& reason() const { return m_reason; }

private:
    std::string m_reason;
};

// One write, as reported to the write observer: durable, or failed (and not in memory either).
struct SettingsWrite {
    std::string key;
    SettingsType type;
    std::string value_text;  // floats use the shortest text that reads back to the same float
    bool ok = true;
    std::string error;  // when !ok: why, without the path (SettingsStoreError::reason)
};

class SettingsStore {
public:
    using Value = std::variant<std::int32_t, float, std::string>;

    // A group of writes that lands together or not at all. Writes are only collected here; the
    // database sees them when the group's function has returned. Reads see the pending writes.
    class Batch {
    public:
        void set_int(std::string_view key, std::int32_t value);
        void set_float(std::string_view key, float value);
        void set_string(std::string_view key, std::string_view value);

        int get_int(std::string_view key, int default_value = 0) const;
        float get_float(std::string_view key, float default_value = 0.0f) const;
        std::string get_string(std::string_view key) const;
        bool has_key(std::string_view key) const;

    private:
        friend class SettingsStore;
        struct Pending {
            std::string key;
            Value value;
        };

        explicit Batch(const SettingsStore& store) : m_store(store) {}
        const Value* find(std::string_view key) const;

        const SettingsStore& m_store;
        std::vector<Pending> m_writes;  // in call order; the last write of a key wins
    };

    // Opens the store at `path`, creating the file and its parent folders if missing. An existing
    // file is validated first (integrity, schema, every row) and never modified if it is refused.
    // A symbolic link at the path, whether or not it leads anywhere, is refused and left alone.
    // A file that may be read but not written (read-only storage) opens; its writes then fail.
    explicit SettingsStore(std::string path);
    ~SettingsStore();

    SettingsStore(SettingsStore&&) noexcept;
    SettingsStore& operator=(SettingsStore&&) noexcept;
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Reads come from memory. A key that is absent or holds another type reads as the default.
    int get_int(std::string_view key, int default_value = 0) const;
    float get_float(std::string_view key, float default_value = 0.0f) const;
    std::string get_string(std::string_view key) const;
    // Null if absent or not a string; the pointer is valid until the next write.
    const std::string* find_string(std::string_view key) const;
    bool has_key(std::string_view key) const;
    std::optional<SettingsType> type_of(std::string_view key) const;

    // Each write is one committed transaction. A write of another type replaces the key's type.
    // Throws SettingsStoreError if the commit fails; memory is then unchanged, and the write
    // observer hears of the failed write first.
    void set_int(std::string_view key, std::int32_t value);
    void set_float(std::string_view key, float value);
    void set_string(std::string_view key, std::string_view value);

    // Runs `fn` with a Batch and commits its writes in one transaction. If `fn` throws, nothing is
    // written and the exception goes on; if the commit fails, SettingsStoreError is thrown and
    // neither the file nor memory changes. Direct writes on the store while `fn` runs are refused,
    // because they would land outside the group.
    template <typename Fn>
    void transaction(Fn&& fn) {
        begin_group();
        GroupGuard guard{*this};
        Batch batch(*this);
        std::forward<Fn>(fn)(batch);
        commit_group(batch);
    }

    // Called after each durable write; for a group, once per write after the commit. A write that
    // fails is reported too (ok false, with the reason), before the error is thrown; for a group
    // that fails, each of its writes is.
    void set_write_observer(std::function<void(const SettingsWrite&)> observer);

    const std::string& path() const { return m_path; }

private:
    struct DbCloser {
        void operator()(sqlite3* db) const noexcept;
    };
    struct StmtFinalizer {
        void operator()(sqlite3_stmt* stmt) const noexcept;
    };
    using DbHandle = std::unique_ptr<sqlite3, DbCloser>;
    using StmtHandle = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

    struct GroupGuard {
        SettingsStore& store;
        ~GroupGuard() { store.m_in_group = false; }
    };

    bool load_existing();  // true if the file holds nothing yet
    bool read_file(const std::string& file, int flags);
    void create_file();
    void open_for_writing();
    const Value* find(std::string_view key) const;
    void write(std::string_view key, Value value);
    void begin_group();
    void commit_group(Batch& batch);
    void bind_and_step(std::string_view key, const Value& value, const char* what);
    void exec_stmt(sqlite3_stmt* stmt, const char* what);
    void apply(std::string_view key, Value value);
    void notify(std::string_view key, const Value& value) const;
    void notify_failure(std::string_view key, const Value& value, const std::string& reason) const;

    std::string m_path;
    DbHandle m_db;  // declared before the statements, so they are finalized first
    StmtHandle m_upsert;
    StmtHandle m_begin;
    StmtHandle m_commit;
    StmtHandle m_rollback;
    SettingsTable<Value> m_values;
    std::function<void(const SettingsWrite&)> m_observer;
    bool m_in_group = false;
};

}  // namespace engine
