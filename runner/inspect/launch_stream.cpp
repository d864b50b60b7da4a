/*
 * Turns answers and requests into length-prefixed frames and back again from pieces of any size.
 * Both readers work alike: feed() appends bytes to a buffer, and next() moves a start offset past
 * one whole frame and returns its content. Callers should call next() until it gives nothing
 * before feeding more. The first bad frame sets an error that stays, after which both calls do
 * nothing, because the start of the next frame can no longer be relied on.
 */
#include "runner/inspect/launch_stream.h"

#include <cstdint>

namespace runner::inspector {

namespace {

constexpr std::size_t kHeaderBytes = 5;  // a frame's tag and length
// A request is a line of a script and a few numbers.
constexpr std::size_t kMaxRequestBytes = std::size_t(1) << 20;

// Lowest byte first: 300, which is 0x12C, goes out as 2C 01 00 00.
void put_u32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xFF);
}

// Needs at least 4 bytes, which the callers check. The cast to unsigned char keeps a byte of 0x80
// or more from being sign-extended over the higher bits.
std::uint32_t get_u32(std::string_view s) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(static_cast<unsigned char>(s[std::size_t(i)])) << (8 * i);
    return v;
}

void put_text(std::string& out, std::string_view s) {
    put_u32(out, std::uint32_t(s.size()));
    out.append(s);
}

// The next text of a payload; false when the payload ends before it does.
bool take_text(std::string_view& payload, std::string& out) {
    if (payload.size() < 4) return false;
    const std::uint32_t n = get_u32(payload);
    payload.remove_prefix(4);
    // The length has been taken off the payload by now, so after a failure here the rest cannot be
    // read again; the caller gives up the frame.
    if (payload.size() < n) return false;
    out.assign(payload.substr(0, n));
    payload.remove_prefix(n);
    return true;
}

}  // namespace

std::string json_text(const nlohmann::json& value) {
    // The library's default handler would throw on invalid UTF-8.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// With texts of 10, 0 and 0 bytes the payload is 3 * 4 + 10 = 22 bytes, and the frame 27 with its
// tag and length.
std::string encode_answer(const LaunchAnswer& answer) {
    std::string payload;
    put_text(payload, json_text(answer.data));
    put_text(payload, answer.screen);
    put_text(payload, answer.view);
    std::string frame(1, char(kAnswerTag));
    put_u32(frame, std::uint32_t(payload.size()));
    return frame + payload;
}

std::string encode_request(const nlohmann::json& request) {
    const std::string text = json_text(request);
    std::string frame;
    put_u32(frame, std::uint32_t(text.size()));
    return frame + text;
}

namespace {

// Drops what was read already once it is half the buffer, so a long session's pipe keeps only
// the frames not read yet.
void compact(std::string& buffer, std::size_t& start) {
    // With 100 bytes held, a start of 40 is left alone and one of 50 erases the first half.
    // Waiting for half keeps the cost of moving bytes in proportion to the bytes read.
    if (start == 0 || start < buffer.size() / 2) return;
    buffer.erase(0, start);
    start = 0;
}

}  // namespace

void LaunchStream::feed(std::string_view bytes) {
    if (!m_error.empty()) return;
    compact(m_buffer, m_start);
    m_buffer.append(bytes);
}

std::optional<LaunchFrame> LaunchStream::next() {
    if (!m_error.empty() || pending() < kHeaderBytes) return std::nullopt;
    const std::string_view rest = std::string_view(m_buffer).substr(m_start);
    const auto tag = static_cast<unsigned char>(rest[0]);
    const std::uint32_t length = get_u32(rest.substr(1));
    // Checked before the payload has arrived, so that a huge length is refused at once and not
    // waited for while the buffer grows.
    if (length > m_max_frame) {
        m_error = "a frame of " + std::to_string(length) + " bytes, more than the " + std::to_string(m_max_frame) +
                  " a frame may have";
        return std::nullopt;
    }
    if (rest.size() - kHeaderBytes < length) return std::nullopt;
    const std::string_view frame = rest.substr(0, kHeaderBytes + length);
    // Moving the offset leaves the bytes in place, so the views into the buffer stay good until
    // the next feed().
    m_start += frame.size();
    if (tag != kAnswerTag) {
        // One of the launch's messages: the message reader reads it, and refuses what it refuses.
        MessageReader reader;
        reader.feed(frame);
        std::optional<ChildMessage> message = reader.next();
        if (!message) {
            m_error = reader.error().empty() ? "a message that does not fill its frame" : reader.error();
            return std::nullopt;
        }
        return LaunchFrame(std::move(*message));
    }
    std::string_view payload = frame.substr(kHeaderBytes);
    std::string json;
    LaunchAnswer answer;
    if (!take_text(payload, json) || !take_text(payload, answer.screen) || !take_text(payload, answer.view) ||
        !payload.empty()) {
        m_error = "an answer whose texts do not fill its frame";
        return std::nullopt;
    }
    // With exceptions off, bad JSON gives a discarded value, which is not an object and so fails
    // the next check too.
    answer.data = nlohmann::json::parse(json, nullptr, false);
    if (!answer.data.is_object()) {
        m_error = "an answer that is not a JSON object";
        return std::nullopt;
    }
    return LaunchFrame(std::move(answer));
}

void RequestReader::feed(std::string_view bytes) {
    if (!m_error.empty()) return;
    compact(m_buffer, m_start);
    m_buffer.append(bytes);
}

std::optional<nlohmann::json> RequestReader::next() {
    // A request's frame has no tag, so its header is the 4 bytes of the length alone.
    if (!m_error.empty() || m_buffer.size() - m_start < 4) return std::nullopt;
    const std::string_view rest = std::string_view(m_buffer).substr(m_start);
    const std::uint32_t length = get_u32(rest);
    if (length > kMaxRequestBytes) {
        m_error = "a request of " + std::to_string(length) + " bytes";
        return std::nullopt;
    }
    if (rest.size() - 4 < length) return std::nullopt;
    nlohmann::json request = nlohmann::json::parse(rest.substr(4, length), nullptr, false);
    m_start += 4 + length;
    // The driver reads op as a string without a check of its own, and relies on this one.
    if (!request.is_object() || !request.contains("op") || !request["op"].is_string()) {
        m_error = "a request that is not a JSON object with an op";
        return std::nullopt;
    }
    return request;
}

}  // namespace runner::inspector
