// The rows of a settings file: a store file of the right schema, whose rows (key, type, value of
// any storage class) come from the input. The store accepts it exactly when every row's value fits
// its type, then reads every key as the row says; a refused file keeps its bytes.

#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/settings_store.h"
#include "support.h"

namespace {

// One generated row as the file holds it. `storage` says which of the value fields counts:
// `integer`, `real`, or `text`, which serves both TEXT and BLOB. It starts as SQLITE_NULL, and the
// branch that binds NULL relies on that.
struct Row {
    std::string key;
    std::string type;
    int storage = SQLITE_NULL;
    std::int64_t integer = 0;
    double real = 0;
    std::string text;
};

// What the store must read for a row, or nothing when the row does not fit its type.
std::optional<engine::SettingsStore::Value> expected_value(const Row& r) {
    // The range is tested on the 64-bit value before it is narrowed: 2147483648 does not fit and
    // ends at nullopt, where a cast alone would hide the overflow.
    if (r.type == "int" && r.storage == SQLITE_INTEGER && r.integer >= std::numeric_limits<std::int32_t>::min() &&
        r.integer <= std::numeric_limits<std::int32_t>::max())
        return engine::SettingsStore::Value(std::int32_t(r.integer));
    if (r.type == "float") {
        // A NULL in a float row stands for NaN, because SQLite has no NaN of its own.
        if (r.storage == SQLITE_NULL) return engine::SettingsStore::Value(std::numeric_limits<float>::quiet_NaN());
        if (r.storage == SQLITE_FLOAT) return engine::SettingsStore::Value(float(r.real));
        // The integer is rounded to double and then to float, which can differ from one direct
        // cast. For 2^60 + 2^36 + 1, the double drops the 1, and the resulting tie goes to 2^60; a
        // direct cast gives 2^60 + 2^37.
        if (r.storage == SQLITE_INTEGER) return engine::SettingsStore::Value(float(double(r.integer)));
    }
    if (r.type == "string" && r.storage == SQLITE_TEXT) return engine::SettingsStore::Value(r.text);
    return std::nullopt;
}

// The type is compared as well as the value, so a right value under the wrong type still fails.
// Two NaNs count as equal, which == alone would deny.
bool same(const engine::SettingsStore& store, const Row& r, const engine::SettingsStore::Value& v) {
    if (const auto* i = std::get_if<std::int32_t>(&v))
        return store.type_of(r.key) == engine::SettingsType::Int && store.get_int(r.key) == *i;
    if (const auto* f = std::get_if<float>(&v)) {
        const float got = store.get_float(r.key);
        return store.type_of(r.key) == engine::SettingsType::Float &&
               (got == *f || (std::isnan(got) && std::isnan(*f)));
    }
    return store.type_of(r.key) == engine::SettingsType::String && store.get_string(r.key) == std::get<std::string>(v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    wf_fuzz::Reader in(data, size);
    wf_fuzz::ScratchFolder folder;
    const std::string path = (folder.path() / "settings.db").string();

    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) wf_fuzz::fail("the harness opens its file");
    // The primary key refuses a second row with the same key, and the CHECK refuses unknown types.
    // The value column has no declared type, so SQLite keeps each value in the storage class it
    // was bound with.
    sqlite3_exec(db,
                 "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL,"
                 " type TEXT NOT NULL CHECK (type = 'int' OR type = 'float' OR type = 'string'),"
                 " value) WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO settings VALUES (?1, ?2, ?3)", -1, &insert, nullptr);
    std::vector<Row> rows;
    // An input that ends in mid-row still gives a whole row, since the reader then returns zeros
    // and empty strings.
    for (int n = 0; n < 64 && !in.empty(); ++n) {
        Row r;
        r.key = in.until('\0');
        static const char* const types[] = {"int", "float", "string"};
        const std::uint8_t t = in.byte();
        // 240 of the 256 byte values pick a valid type, 80 for each: 7 gives 7 % 3 = 1, "float".
        // The other 16 take the type from the input, and the CHECK decides whether the row gets
        // in.
        r.type = t < 240 ? types[t % 3] : in.until('\0');
        const std::uint8_t s = in.byte() % 5;
        sqlite3_bind_text(insert, 1, r.key.data(), int(r.key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, r.type.data(), int(r.type.size()), SQLITE_TRANSIENT);
        if (s == 0) {
            r.storage = SQLITE_INTEGER;
            const std::string bytes = in.take(8);
            std::uint64_t u = 0;
            // Fewer than 8 bytes may be left; the zero in `u` then fills the missing ones.
            std::memcpy(&u, bytes.data(), bytes.size());
            // The signed shift keeps the sign and brings many values into the 32-bit range: a
            // shift of 40 leaves 24 bits, and any shift of 32 or more fits.
            r.integer = std::int64_t(u) >> (in.byte() % 64);
            sqlite3_bind_int64(insert, 3, r.integer);
        } else if (s == 1) {
            r.storage = SQLITE_FLOAT;
            const std::string bytes = in.take(8);
            std::uint64_t u = 0;
            std::memcpy(&u, bytes.data(), bytes.size());
            // The bits are copied, not converted, so infinities, subnormals and NaNs all occur.
            std::memcpy(&r.real, &u, sizeof r.real);
            sqlite3_bind_double(insert, 3, r.real);
            if (std::isnan(r.real)) r.storage = SQLITE_NULL;  // SQLite stores a NaN as NULL
        } else if (s == 2) {
            r.storage = SQLITE_TEXT;
            r.text = in.until('\0');
            sqlite3_bind_text(insert, 3, r.text.data(), int(r.text.size()), SQLITE_TRANSIENT);
        } else if (s == 3) {
            // No type accepts a BLOB, so one such row in the table means that the whole file must
            // be refused.
            r.storage = SQLITE_BLOB;
            r.text = in.until('\0');
            sqlite3_bind_blob(insert, 3, r.text.data(), int(r.text.size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_null(insert, 3);
        }
        // Only rows that are really in the file are kept, so the keys in `rows` are distinct and,
        // of two rows with one key, the first counts.
        if (sqlite3_step(insert) == SQLITE_DONE) rows.push_back(r);  // a duplicate key or a bad type is refused
        // A statement must be reset before it can be bound again, and a reset alone keeps the old
        // bindings.
        sqlite3_reset(insert);
        sqlite3_clear_bindings(insert);
    }
    // The statement goes first, because sqlite3_close refuses to close a connection that still has
    // one.
    sqlite3_finalize(insert);
    sqlite3_close(db);

    bool fits = true;
    // With no rows this stays true, so an empty table must be accepted.
    for (const Row& r : rows) fits = fits && expected_value(r).has_value();
    const std::string bytes = wf_fuzz::read_file(path);
    std::optional<engine::SettingsStore> store;
    try {
        store.emplace(path);
    } catch (const engine::SettingsStoreError& e) {
        wf_fuzz::check(!fits, "a file whose rows all fit their types is accepted", e.what());
        wf_fuzz::check(wf_fuzz::read_file(path) == bytes, "a refused file keeps its bytes");
        return 0;
    }
    wf_fuzz::check(fits, "a file with a row that does not fit its type is refused");
    // Dereferencing expected_value relies on the check above: every row has a value here.
    for (const Row& r : rows)
        wf_fuzz::check(same(*store, r, *expected_value(r)), "every row reads as it was stored", r.key);

    // Each key written again with another type, and read back after a reopen.
    for (const Row& r : rows) store->set_string(r.key, "again:" + r.key);
    // The first store is destroyed before the file is opened again, so the strings below come from
    // the file and not from its memory.
    store.reset();
    store.emplace(path);
    for (const Row& r : rows)
        wf_fuzz::check(store->get_string(r.key) == "again:" + r.key, "a rewritten key reads back after a reopen",
                       r.key);
    return 0;
}
