// The located JSON reader, on any bytes: it either refuses the text with an error that names the
// file, a line and a column inside the text, or reads exactly the values the JSON library reads
// from it (the library takes duplicate keys, which the reader refuses, so only accepted texts are
// compared).

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/io/json_document.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::JsonDocument doc;
    try {
        doc = engine::parse_json_document(text, "fuzz.json");
    } catch (const engine::JsonSyntaxError& e) {
        const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
        wf_fuzz::check(e.position().line >= 1 && e.position().line <= lines, "the error's line is in the text",
                       e.what());
        wf_fuzz::check(e.position().column >= 1, "the error's column is 1 or more", e.what());
        wf_fuzz::check(std::string(e.what()).rfind("fuzz.json:", 0) == 0, "the error names the file", e.what());
        return 0;
    }
    const std::string body = text.rfind("\xEF\xBB\xBF", 0) == 0 ? text.substr(3) : text;
    nlohmann::json expected;
    try {
        expected = nlohmann::json::parse(body);
    } catch (const nlohmann::json::exception& e) {
        wf_fuzz::check(false, "the library reads what the reader accepted", e.what());
    }
    wf_fuzz::check(expected == doc.value && expected.dump() == doc.value.dump(), "the same values as the library",
                   body.substr(0, 200));
    return 0;
}
