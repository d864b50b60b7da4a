#pragma once
// The strict check of a build's content, made once before anything launches (the runner's
// commands, `wreckfield lint`): the assets folder is there, its game.json is a readable file of
// strict JSON, every value is what the build's schema says (assets/game.schema.json, built into
// the program, so the check does not depend on the folder it is pointed at), and the rules a
// schema cannot say hold: the gameplay section's (gameplay_content_rules.h) and, across sections,
// a car to drive for every vehicle of the shop. Every problem is listed, in the order they come in
// the file, each with the file, the key path, the line and column and what was expected. Content
// that passes is content the launch's section readers (content.h) take.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/json_document.h"
#include "engine/io/json_schema.h"

namespace game {

struct ContentProblem {
    std::string file;                              // as messages name it
    std::string path;                              // the key path; "" for the file or the folder itself
    std::optional<engine::TextPosition> position;  // none for a folder or a file that cannot be read
    std::string message;

    // "FILE:LINE:COLUMN: MESSAGE", or "FILE: MESSAGE" without a position: one line, every control
    // character in the file's name or the message (from a key or a value) written as an escape.
    std::string text() const;
};

// The text of assets/game.schema.json as the program was built with it.
std::string_view content_schema_text();
// That schema, read once.
const engine::JsonSchema& content_schema();

// The problems of a game.json whose text is `text`, named `file` in messages; none when it is right.
std::vector<ContentProblem> check_content_text(std::string_view text, const std::string& file);
// The largest game.json the check reads: the shipped one is some 24 KB.
constexpr std::size_t kMaxContentBytes = std::size_t(16) << 20;

// The problems of the content in `assets_folder`: a folder that is missing, not a folder or that
// cannot be read ("permission denied"), a game.json that is missing, not a regular file, that
// cannot be read or is larger than kMaxContentBytes, and those of its text.
std::vector<ContentProblem> check_content(const std::filesystem::path& assets_folder);

}  // namespace game
