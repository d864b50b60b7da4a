// Time to decipher the build's shipped privacy-text file, and how much of it the key derivation
// takes: PBKDF2-HMAC-SHA1 with the format's 1000 iterations, alone, beside one iteration (what
// the derivation costs apart from its iterations). The rest of a decipher is Base64, Rijndael-256
// over the file's blocks and the UTF-8 check. Enciphering the same text is timed for comparison.

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/build/scene_list.h"
#include "game/consent/privacy_cipher.h"
#include "game/consent/privacy_passphrase.h"

namespace {

namespace fs = std::filesystem;

const fs::path kAssets = fs::path(WF_SOURCE_DIR) / "assets";

std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Shipped {
    consent::PrivacyPassphrase passphrase;
    std::string file;
    std::string text;
};

const Shipped& shipped() {
    static const Shipped s = [] {
        const game::Content content = *game::load_content(kAssets);
        consent::PassphraseResult pass = consent::privacy_passphrase_setting(content.json);
        if (!pass.ok()) {
            std::fprintf(stderr, "%s\n", pass.error.c_str());
            std::exit(1);
        }
        std::string file = read(kAssets / "StreamingAssets" / (content.game_id + "UserContent.txt"));
        consent::PrivacyCipherResult r = consent::decipher_privacy_text(file, *pass.passphrase);
        if (!r.ok()) {
            std::fprintf(stderr, "the shipped privacy text does not decipher: %s\n", r.error_text());
            std::exit(1);
        }
        return Shipped{std::move(*pass.passphrase), std::move(file), std::move(r.text)};
    }();
    return s;
}

void BM_DecipherShippedFile(benchmark::State& state) {
    const Shipped& s = shipped();
    for (auto _ : state) {
        consent::PrivacyCipherResult r = consent::decipher_privacy_text(s.file, s.passphrase);
        benchmark::DoNotOptimize(r.text.data());
    }
    state.counters["file_bytes"] = static_cast<double>(s.file.size());
    state.counters["text_bytes"] = static_cast<double>(s.text.size());
    state.counters["blocks"] = static_cast<double>((s.text.size() / 32) + 1);
}
BENCHMARK(BM_DecipherShippedFile)->Unit(benchmark::kMicrosecond);

void BM_EncipherShippedText(benchmark::State& state) {
    const Shipped& s = shipped();
    for (auto _ : state) {
        consent::PrivacyCipherResult r = consent::encipher_privacy_text(s.text, s.passphrase);
        benchmark::DoNotOptimize(r.text.data());
    }
}
BENCHMARK(BM_EncipherShippedText)->Unit(benchmark::kMicrosecond);

// The key derivation of a decipher, with the file's own salt.
void BM_Pbkdf2HmacSha1(benchmark::State& state) {
    const Shipped& s = shipped();
    const std::string_view pass = s.passphrase.bytes();
    std::array<unsigned char, 96> head{};
    EVP_DecodeBlock(head.data(), reinterpret_cast<const unsigned char*>(s.file.data()), 128);
    std::array<unsigned char, 32> key{};
    for (auto _ : state) {
        PKCS5_PBKDF2_HMAC_SHA1(pass.data(), static_cast<int>(pass.size()), head.data(), 32,
                               static_cast<int>(state.range(0)), 32, key.data());
        benchmark::DoNotOptimize(key.data());
    }
    state.counters["iterations"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_Pbkdf2HmacSha1)->Arg(1000)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
