// The settings file as a phone may hold it: any bytes (with, as the first byte asks, a rollback
// journal or a WAL file beside it). The store either refuses the file, leaving every byte of it
// and of its side files as they were, or accepts it; an accepted store keeps what it read, takes
// writes (or refuses a write and keeps the old value), and a reopen reads exactly what was written.

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/settings_store.h"
#include "support.h"

namespace {

// The keys a store built from the seeds holds, and the ones the harness writes.
const char* const kKeys[] = {"TotalEarning", "Level",  "UnlockedLevel", "GameOver",
                             "Mode",         "Volume", "Vehicle2",      "Fuzz"};

struct Seen {
    std::optional<engine::SettingsType> type;
    int i = 0;
    float f = 0;
    std::string s;
    bool operator==(const Seen& o) const {
        // Floats compare by bits' meaning; a NaN reads back as a NaN.
        const bool same_float = f == o.f || (f != f && o.f != o.f);
        return type == o.type && i == o.i && same_float && s == o.s;
    }
};

Seen read(const engine::SettingsStore& store, const char* key) {
    return {store.type_of(key), store.get_int(key, -7), store.get_float(key, -7.5f), store.get_string(key)};
}

std::vector<Seen> read_all(const engine::SettingsStore& store) {
    std::vector<Seen> out;
    for (const char* key : kKeys) out.push_back(read(store, key));
    return out;
}

bool file_exists(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::exists(p, ec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    wf_fuzz::Reader in(data, size);
    const std::uint8_t flags = in.byte();
    wf_fuzz::ScratchFolder folder;
    const std::filesystem::path path = folder.path() / "settings.db";
    const char* const suffixes[] = {"-journal", "-wal", "-shm"};
    std::string side[3];
    bool had[3] = {false, false, false};
    for (int i = 0; i < 2; ++i) {
        if (flags & (1 << i)) {
            side[i] = in.take(in.below(65536));
            wf_fuzz::write_file(path.string() + suffixes[i], side[i]);
            had[i] = true;
        }
    }
    const std::string file = in.rest();
    wf_fuzz::write_file(path, file);

    std::optional<engine::SettingsStore> store;
    try {
        store.emplace(path.string());
    } catch (const engine::SettingsStoreError&) {
        wf_fuzz::check(wf_fuzz::read_file(path) == file, "a refused file keeps its bytes");
        for (int i = 0; i < 3; ++i) {
            const std::filesystem::path p = path.string() + suffixes[i];
            wf_fuzz::check(file_exists(p) == had[i], "a refused file keeps its side files, and gets none", suffixes[i]);
            if (had[i])
                wf_fuzz::check(wf_fuzz::read_file(p) == side[i], "a refused file's side file keeps its bytes",
                               suffixes[i]);
        }
        return 0;
    }

    std::vector<Seen> expected = read_all(*store);
    const auto write = [&](const char* key, auto&& action) {
        const std::size_t index = std::size_t(
            std::find_if(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return std::string(k) == key; }) -
            std::begin(kKeys));
        const std::vector<Seen> before = read_all(*store);
        try {
            action();
        } catch (const engine::SettingsStoreError&) {
            wf_fuzz::check(read_all(*store) == before, "a failed write changes nothing in memory", key);
            return;
        }
        expected[index] = read(*store, key);
    };
    write("TotalEarning", [&] { store->set_int("TotalEarning", 54321); });
    write("Fuzz", [&] { store->set_string("Fuzz", "written"); });
    write("Level", [&] {
        store->transaction([](engine::SettingsStore::Batch& batch) {
            batch.set_int("Level", 7);
            batch.set_float("Level", 0.5f);  // the last write of a key wins
        });
    });
    wf_fuzz::check(read_all(*store) == expected, "reads see the writes");
    store.reset();

    try {
        store.emplace(path.string());
    } catch (const engine::SettingsStoreError& e) {
        wf_fuzz::fail("a store that was accepted and written opens again", e.what());
    }
    wf_fuzz::check(read_all(*store) == expected, "a reopen reads exactly what was there and what was written");
    return 0;
}
