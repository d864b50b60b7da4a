// The pipe between the runner's child processes and their parent: any bytes a child may send are
// either read into messages or refused with an error, never trusted past the first frame that is
// malformed. Every message read writes the very bytes it was read from, and bytes that arrive in
// pieces read as they do in one.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runner/session/child_messages.h"
#include "support.h"

namespace {

struct Reading {
    std::vector<std::string> frames;  // each message read, written again
    std::string error;
    std::size_t pending = 0;
};

// Reads `bytes` fed in pieces of the given sizes (cycled; the rest in one piece when none).
Reading read_in_pieces(std::string_view bytes, const std::vector<std::size_t>& sizes) {
    runner::MessageReader reader;
    Reading out;
    std::size_t at = 0;
    for (std::size_t i = 0; at < bytes.size(); ++i) {
        const std::size_t n = sizes.empty() ? bytes.size() : sizes[i % sizes.size()];
        reader.feed(bytes.substr(at, n));
        at += n;
        while (std::optional<runner::ChildMessage> m = reader.next()) out.frames.push_back(runner::encode_message(*m));
    }
    out.error = reader.error();
    out.pending = reader.pending();
    wf_fuzz::check(!reader.next(), "nothing is read after the bytes are used up or refused");
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Reading whole = read_in_pieces(bytes, {});
    std::string written;
    for (const std::string& frame : whole.frames) written += frame;
    wf_fuzz::check(bytes.substr(0, written.size()) == written, "a message read writes the bytes it was read from");
    if (whole.error.empty())
        wf_fuzz::check(written.size() + whole.pending == bytes.size(), "bytes not read wait for the rest of a frame");
    // The same bytes in small pieces, as a pipe may deliver them.
    std::vector<std::size_t> sizes;
    for (std::size_t i = 0; i < 8 && i < size; ++i) sizes.push_back(std::size_t(data[i] % 7) + 1);
    const Reading pieces = read_in_pieces(bytes, sizes.empty() ? std::vector<std::size_t>{1} : sizes);
    wf_fuzz::check(pieces.frames == whole.frames, "pieces read into the same messages");
    wf_fuzz::check(pieces.error == whole.error, "pieces are refused alike", whole.error);
    return 0;
}
