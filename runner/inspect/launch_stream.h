#pragma once
// What the inspector and the launch it drives say to each other (runner/inspect/launch_driver.h).
//
// The inspector asks on a pipe of its own: each request is a frame of a length (4 bytes,
// little-endian) and a JSON object, {"op": "run", "text": LINE, "file": F, "line": N} to run a
// script line, {"op": "click", "x": X, "y": Y} for the line a click on the screen's picture
// makes, {"op": "end"} to end the launch normally.
//
// The launch answers on the pipe its LaunchContext writes the trace to (runner/session/
// child_messages.h), so that an answer comes after every trace event, note and result of the
// step it answers. An answer uses the same framing as those messages (a tag byte, a length of 4
// bytes, the payload) with a tag the messages never use, kAnswerTag; its payload is three texts,
// each a length of 4 bytes and its bytes: the answer as JSON, the screen's PNG picture and the
// level's PNG picture from above (empty outside a level). Like the message reader, the stream
// trusts nothing it reads: a frame it cannot read stops it with an error saying what was wrong.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "runner/session/child_messages.h"

namespace runner::inspector {

// The tag of an answer; the messages of child_messages.h use small tags only.
constexpr unsigned char kAnswerTag = 0x80;

struct LaunchAnswer {
    nlohmann::json data;  // an object: its "op" says what it answers
    std::string screen;   // PNG, or empty
    std::string view;     // PNG, or empty
};

using LaunchFrame = std::variant<ChildMessage, LaunchAnswer>;

std::string encode_answer(const LaunchAnswer& answer);
// A request as its frame.
std::string encode_request(const nlohmann::json& request);

// Reads the launch's pipe: its messages and its answers, as they arrive in pieces of any size. A
// frame longer than `max_frame` bytes is refused.
class LaunchStream {
public:
    explicit LaunchStream(std::size_t max_frame = kMaxMessageBytes) : m_max_frame(max_frame) {}
    void feed(std::string_view bytes);
    // The next whole frame; nullopt when it has not all arrived, or after an error.
    std::optional<LaunchFrame> next();
    const std::string& error() const { return m_error; }
    std::size_t pending() const { return m_buffer.size() - m_start; }

private:
    std::size_t m_max_frame;
    std::string m_buffer;
    std::size_t m_start = 0;
    std::string m_error;
};

// Reads requests from the inspector's pipe.
class RequestReader {
public:
    void feed(std::string_view bytes);
    // The next whole request (a JSON object); nullopt when it has not all arrived, or after an error.
    std::optional<nlohmann::json> next();
    const std::string& error() const { return m_error; }

private:
    std::string m_buffer;
    std::size_t m_start = 0;
    std::string m_error;
};

// The JSON text of `value` with every text as valid UTF-8 (a byte of no valid sequence becomes
// U+FFFD): names and texts of the game need not be UTF-8, JSON must be.
std::string json_text(const nlohmann::json& value);

}  // namespace runner::inspector
