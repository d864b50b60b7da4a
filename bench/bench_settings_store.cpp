// Settings store: read latency from the memory copy, and the latency of a durable write (one
// fsync-ed commit), beside a bare 4 KB write+fsync on the same disk in the same run. The store
// lives in a fresh folder under /tmp, or under $WF_BENCH_DIR when set, so the disk being measured
// is a choice of the caller.
#include "engine/io/settings_store.h"
#include "game/shared/settings_keys.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

using engine::SettingsStore;

class StoreFolder {
public:
    StoreFolder() {
        const char* base = std::getenv("WF_BENCH_DIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/bench_settings.XXXXXX";
        if (!mkdtemp(pattern.data())) std::abort();
        m_dir = pattern;
    }
    ~StoreFolder() { std::filesystem::remove_all(m_dir); }
    std::string store_path() const { return m_dir + "/persistent/prefs.db"; }

private:
    std::string m_dir;
};

// The keys the game keeps, so the map holds what it holds in play.
const std::vector<std::string> k_int_keys = [] {
    namespace keys = shared::keys;
    std::vector<std::string> out = {keys::TotalEarning,   keys::Level,        keys::UnlockedLevel,
                                    keys::Earning,        keys::UnlockWeapon, keys::Sound,
                                    keys::Music,          keys::Controls,     keys::ConsentAd,
                                    keys::WellcomeReward, keys::BGM_TYPE,     keys::BGM_VOLUME_TYPE};
    for (int i = 0; i < keys::VehicleCount; ++i) out.push_back(keys::vehicle_key(i));
    return out;
}();
// "PlayerName" stands for a long string value, longer than the small-string buffer.
const std::vector<std::string> k_string_keys = {shared::keys::GameOver, shared::keys::Mode, shared::keys::GameId,
                                                "PlayerName"};
// Keys that are never written: a key of no one, and the two the game writes but never reads.
const std::vector<std::string> k_missing_keys = {shared::keys::vehicle_key(8), "MY_REWARD_KEY", shared::keys::Graphics,
                                                 shared::keys::RatePanal};

void fill(SettingsStore& store) {
    int n = 0;
    for (const std::string& key : k_int_keys) store.set_int(key, ++n);
    store.set_string(shared::keys::GameOver, "LevelComplete");
    store.set_string(shared::keys::Mode, "SandStorm");
    store.set_string(shared::keys::GameId, "wf-0001");
    store.set_string("PlayerName", "a player name longer than the small-string buffer");
}

// One read per iteration, cycling through `keys` on a filled store.
template <typename Read>
void time_reads(benchmark::State& state, const std::vector<std::string>& keys, Read read) {
    StoreFolder folder;
    SettingsStore store(folder.store_path());
    fill(store);
    std::size_t i = 0;
    for (auto _ : state) {
        read(store, keys[i]);
        i = i + 1 == keys.size() ? 0 : i + 1;
    }
}

void BM_ReadIntHit(benchmark::State& state) {
    time_reads(state, k_int_keys,
               [](const SettingsStore& s, const std::string& key) { benchmark::DoNotOptimize(s.get_int(key, -1)); });
}
BENCHMARK(BM_ReadIntHit);

void BM_ReadStringHitFind(benchmark::State& state) {
    time_reads(state, k_string_keys,
               [](const SettingsStore& s, const std::string& key) { benchmark::DoNotOptimize(s.find_string(key)); });
}
BENCHMARK(BM_ReadStringHitFind);

// get_string returns a copy; three of the four values fit the small-string buffer.
void BM_ReadStringHitCopy(benchmark::State& state) {
    time_reads(state, k_string_keys, [](const SettingsStore& s, const std::string& key) {
        std::string value = s.get_string(key);
        benchmark::DoNotOptimize(value.data());
    });
}
BENCHMARK(BM_ReadStringHitCopy);

void BM_ReadMiss(benchmark::State& state) {
    time_reads(state, k_missing_keys,
               [](const SettingsStore& s, const std::string& key) { benchmark::DoNotOptimize(s.get_int(key, 6)); });
}
BENCHMARK(BM_ReadMiss);

// A phone that has been played for a while: the store's WAL file has grown to its usual size
// over a few launches, as it has on every phone but a new one.
void play_a_few_launches(const std::string& path) {
    for (int launch = 0; launch < 4; ++launch) {
        SettingsStore store(path);
        if (launch == 0) fill(store);
        for (std::int32_t i = 0; i < 100; ++i)
            store.set_int(k_int_keys[static_cast<std::size_t>(i) % k_int_keys.size()], i);
    }
}

double median_of(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

// The cost of durability: each iteration times one durable settings write and one bare 4 KB
// pwrite+fsync of a file in the same folder, alternately, so both see the same disk. The
// counters give each median in microseconds and their ratio.
void BM_DurableWriteBesideBareFsync(benchmark::State& state) {
    StoreFolder folder;
    play_a_few_launches(folder.store_path());
    SettingsStore store(folder.store_path());
    const std::string bare_path = folder.store_path() + ".bare";
    const int fd = ::open(bare_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    std::array<char, 4096> block{};
    if (fd < 0 || ::pwrite(fd, block.data(), block.size(), 0) != static_cast<ssize_t>(block.size()) || ::fsync(fd) != 0)
        std::abort();
    std::vector<double> store_us, bare_us;
    std::int32_t value = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        store.set_int(shared::keys::TotalEarning, ++value);
        auto middle = std::chrono::steady_clock::now();
        block[0] = static_cast<char>(value);
        if (::pwrite(fd, block.data(), block.size(), 0) != static_cast<ssize_t>(block.size()) || ::fsync(fd) != 0)
            std::abort();
        auto stop = std::chrono::steady_clock::now();
        store_us.push_back(std::chrono::duration<double, std::micro>(middle - start).count());
        bare_us.push_back(std::chrono::duration<double, std::micro>(stop - middle).count());
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    ::close(fd);
    const double store_median = median_of(store_us);
    const double bare_median = median_of(bare_us);
    state.counters["store_median_us"] = store_median;
    state.counters["bare_median_us"] = bare_median;
    state.counters["ratio"] = store_median / bare_median;
}
BENCHMARK(BM_DurableWriteBesideBareFsync)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

// Times each write on its own and reports the median and the tail as counters, in microseconds;
// the WAL checkpoint every thousand pages shows up in the tail, not in the median.
template <typename Write>
void time_writes(benchmark::State& state, SettingsStore& store, Write write) {
    std::vector<double> samples;
    samples.reserve(static_cast<std::size_t>(state.max_iterations));
    std::int32_t value = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        write(store, ++value);
        auto stop = std::chrono::steady_clock::now();
        double seconds = std::chrono::duration<double>(stop - start).count();
        state.SetIterationTime(seconds);
        samples.push_back(seconds * 1e6);
    }
    std::sort(samples.begin(), samples.end());
    auto at = [&](double q) { return samples[static_cast<std::size_t>(q * static_cast<double>(samples.size() - 1))]; };
    state.counters["median_us"] = at(0.5);
    state.counters["p90_us"] = at(0.9);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = samples.back();
}

void BM_WriteIntDurable(benchmark::State& state) {
    StoreFolder folder;
    play_a_few_launches(folder.store_path());
    SettingsStore store(folder.store_path());
    time_writes(state, store, [](SettingsStore& s, std::int32_t v) { s.set_int(shared::keys::TotalEarning, v); });
}
BENCHMARK(BM_WriteIntDurable)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

void BM_WriteStringDurable(benchmark::State& state) {
    StoreFolder folder;
    play_a_few_launches(folder.store_path());
    SettingsStore store(folder.store_path());
    time_writes(state, store, [](SettingsStore& s, std::int32_t v) {
        s.set_string(shared::keys::GameOver, v % 2 ? "LevelComplete" : "Crash");
    });
}
BENCHMARK(BM_WriteStringDurable)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

// Pay and unlock: two writes in one transaction, one commit.
void BM_WriteGroupOfTwoDurable(benchmark::State& state) {
    StoreFolder folder;
    play_a_few_launches(folder.store_path());
    SettingsStore store(folder.store_path());
    time_writes(state, store, [](SettingsStore& s, std::int32_t v) {
        s.transaction([v](SettingsStore::Batch& batch) {
            batch.set_int(shared::keys::TotalEarning, v);
            batch.set_int(shared::keys::vehicle_key(1), v % 2);
        });
    });
}
BENCHMARK(BM_WriteGroupOfTwoDurable)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
