// Settings store: read latency from the memory copy, and the latency of a durable write (one
// fsync-ed commit). The store lives in a fresh folder under /tmp, or under $WF_BENCH_DIR when set,
// so the disk being measured is a choice of the caller.
#include "engine/io/settings_store.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace {

using engine::SettingsStore;

class StoreFolder {
public:
    StoreFolder()
    {
        const char* base = std::getenv("WF_BENCH_DIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/bench_settings.XXXXXX";
        if (!mkdtemp(pattern.data()))
            std::abort();
        m_dir = pattern;
    }
    ~StoreFolder() { std::filesystem::remove_all(m_dir); }
    std::string store_path() const { return m_dir + "/persistent/prefs.db"; }

private:
    std::string m_dir;
};

// The keys the game keeps, so the map holds what it holds in play.
constexpr std::array<std::string_view, 20> k_int_keys = {
    "TotalEarning", "Vehicle1", "Vehicle2", "Vehicle3", "Vehicle4", "Vehicle5", "Vehicle6",
    "Vehicle7", "Vehicle8", "Level", "UnlockedLevel", "Earning", "UnlockWeapon", "Sound",
    "Music", "Controls", "ConsentAd", "WellcomeReward", "BGM_TYPE", "BGM_VOLUME_TYPE"};
constexpr std::array<std::string_view, 4> k_string_keys = {"GameOver", "Mode", "GameId", "PlayerName"};
constexpr std::array<std::string_view, 4> k_missing_keys = {"Vehicle9", "MY_REWARD_KEY", "Graphics", "RatePanal"};

void fill(SettingsStore& store)
{
    int n = 0;
    for (std::string_view key : k_int_keys)
        store.set_int(key, ++n);
    store.set_string("GameOver", "LevelComplete");
    store.set_string("Mode", "SandStorm");
    store.set_string("GameId", "wf-0001");
    store.set_string("PlayerName", "a player name longer than the small-string buffer");
}

void BM_ReadIntHit(benchmark::State& state)
{
    StoreFolder folder;
    SettingsStore store(folder.store_path());
    fill(store);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.get_int(k_int_keys[i], -1));
        i = i + 1 == k_int_keys.size() ? 0 : i + 1;
    }
}
BENCHMARK(BM_ReadIntHit);

void BM_ReadStringHitFind(benchmark::State& state)
{
    StoreFolder folder;
    SettingsStore store(folder.store_path());
    fill(store);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.find_string(k_string_keys[i]));
        i = (i + 1) % k_string_keys.size();
    }
}
BENCHMARK(BM_ReadStringHitFind);

// get_string returns a copy; three of the four values fit the small-string buffer.
void BM_ReadStringHitCopy(benchmark::State& state)
{
    StoreFolder folder;
    SettingsStore store(folder.store_path());
    fill(store);
    std::size_t i = 0;
    for (auto _ : state) {
        std::string value = store.get_string(k_string_keys[i]);
        benchmark::DoNotOptimize(value.data());
        i = (i + 1) % k_string_keys.size();
    }
}
BENCHMARK(BM_ReadStringHitCopy);

void BM_ReadMiss(benchmark::State& state)
{
    StoreFolder folder;
    SettingsStore store(folder.store_path());
    fill(store);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.get_int(k_missing_keys[i], 6));
        i = (i + 1) % k_missing_keys.size();
    }
}
BENCHMARK(BM_ReadMiss);

// Times each write on its own and reports the median and the tail as counters, in microseconds;
// the WAL checkpoint every thousand pages shows up in the tail, not in the median.
template <typename Write>
void time_writes(benchmark::State& state, SettingsStore& store, Write write)
{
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

void BM_WriteIntDurable(benchmark::State& state)
{
    StoreFolder folder;
    SettingsStore store(folder.store_path());
    fill(store);
    time_writes(state, store, [](SettingsStore& s, std::int32_t v) { s.set_int("TotalEarning", v); });
}
BENCHMARK(BM_WriteIntDurable)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

void BM_WriteStringDurable(benchmark::State& state)
{
    StoreFolder folder;
    SettingsStore store(folder.store_path());
    fill(store);
    time_writes(state, store, [](SettingsStore& s, std::int32_t v) {
        s.set_string("GameOver", v % 2 ? "LevelComplete" : "Crash");
    });
}
BENCHMARK(BM_WriteStringDurable)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

// Pay and unlock: two writes in one transaction, one commit.
void BM_WriteGroupOfTwoDurable(benchmark::State& state)
{
    StoreFolder folder;
    SettingsStore store(folder.store_path());
    fill(store);
    time_writes(state, store, [](SettingsStore& s, std::int32_t v) {
        s.transaction([v](SettingsStore::Batch& batch) {
            batch.set_int("TotalEarning", v);
            batch.set_int("Vehicle2", v % 2);
        });
    });
}
BENCHMARK(BM_WriteGroupOfTwoDurable)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
