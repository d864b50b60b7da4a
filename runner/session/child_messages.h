#pragma once
// What the runner's child processes tell their parent, and the one encoding of it on a pipe. A
// launch process sends the trace events, notes, step results and its end as they happen (`play`,
// and every session), and with a report also each step, film picture and ad layer dump
// (runner/session/step_records.h) and the facts of each result; a script's process under
// `check -j` sends its session's results, the tail of its trace (all of it with a report), what
// the report keeps, and the script's end. A balance job (runner/balance/run_plays.h) is handed
// each play by its parent in a message of this encoding, the one that goes the other way, and
// answers with the play's numbers or why it could not be played. All read with the same reader.
//
// A message is a frame: a tag byte, the payload's length (4 bytes, little-endian) and the payload.
// In the payload a text is its length (4 bytes) and its bytes as they are (they need not be
// UTF-8), a whole number is 4 or 8 bytes, a fraction the 8 bytes of its IEEE-754 double, a flag
// one byte 0 or 1, all little-endian. A frame goes to the pipe with one write_all, so a frame the
// child sent before it was killed arrives whole; a launch process sends through the memory it
// shares with the runner instead (message_channel.h), which keeps that promise too.
//
// The parent trusts nothing it reads: an unknown tag, a frame longer than kMaxMessageBytes, a
// payload shorter or longer than its fields, a flag that is neither 0 nor 1, a trace kind the
// engine does not have, a time that is not finite (or, for a step, a picture or a dump, negative),
// a count, launch or line out of its range, a play's end that is none of a level's, a negative
// count or a time beyond a play's limit, or a picture named outside the report's folder
// (report_data.h) makes the reader stop with an error that says what was wrong, and nothing after
// it is read. Whether a step's events and a dump's place fit the trace they came with is the
// session's to check (session.cpp, check_runner.cpp).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/trace.h"
#include "runner/balance/play_level.h"
#include "runner/session/session.h"

namespace runner {

// A line of the runner's own for the output (not in the trace).
struct NoteMessage {
    std::string text;
};

// The script asked for a crash: the launch process kills itself next.
struct CrashMessage {};

// The launch could not start, or stopped on an error; `reason` says which.
struct LaunchFailedMessage {
    std::string reason;
};

// The end of one script's session under `check`, after its results and the tail of its trace.
struct ScriptEndMessage {
    std::string name;
    double wall_seconds = 0;
    bool crashed = false;
    std::string crash_report;
    std::int32_t launches = 0;
};

// A balance job's next play, from its parent: the play's place in the run's list of plays.
struct PlayOrderMessage {
    std::uint32_t play = 0;
};

// A balance job's answer: the numbers of the play it was handed,
struct PlayDoneMessage {
    std::uint32_t play = 0;
    balance::PlayResult result;
};
// or why it could not be played.
struct PlayFailedMessage {
    std::uint32_t play = 0;
    std::string reason;
};

using ChildMessage = std::variant<engine::TraceEvent, NoteMessage, ExpectationResult, CrashMessage, LaunchFailedMessage,
                                  ScriptEndMessage, StepRecord, FilmPicture, AdSnapshot, PlayOrderMessage,
                                  PlayDoneMessage, PlayFailedMessage>;

// The largest payload a reader takes: a report with its screen and trace is far smaller.
constexpr std::size_t kMaxMessageBytes = std::size_t(64) << 20;

// The frame of one message.
std::string encode_message(const ChildMessage& message);

// Writes the frame of `message` to `fd`, or puts it into the channel this process sends through to
// `fd` (message_channel.h); false when the other end is gone.
bool send_message(int fd, const ChildMessage& message);

// Reads frames from bytes that arrive in pieces of any size.
class MessageReader {
public:
    // Adds bytes as they came from the pipe.
    void feed(std::string_view bytes);
    // The next whole message; nullopt when it has not all arrived, or after an error.
    std::optional<ChildMessage> next();
    // What was wrong with the first malformed frame; "" while none was.
    const std::string& error() const { return m_error; }
    // Bytes of a frame that has not all arrived (at the end of the pipe: a frame cut short).
    std::size_t pending() const { return m_buffer.size() - m_start; }

private:
    std::string m_buffer;
    std::size_t m_start = 0;
    std::string m_error;
};

// How reading a child's pipe ended.
struct ReadEnd {
    std::string error;       // a malformed frame, "" when there was none
    bool cut_short = false;  // the pipe closed inside a frame
};

// Reads `fd` to its end, handing each message to `handle` as it arrives; stops at a malformed
// frame.
ReadEnd read_messages(int fd, const std::function<void(ChildMessage&&)>& handle);

}  // namespace runner
