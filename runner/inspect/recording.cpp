/*
 * Keeps the script as a list of lines, each numbered by its place in it. Lines are only appended,
 * or rewritten in place when frames join, so a number once given stays right. Every append that is
 * not a `frames` count resets the join index, which keeps waits on either side of another line
 * apart.
 */
#include "runner/inspect/recording.h"

#include <sstream>

#include "runner/script/script_reader.h"

namespace runner::inspector {

Recording::Recording(const std::vector<std::string>& header, const std::string& launch) {
    for (const std::string& line : header) add_comment(line);
    add(launch);
}

void Recording::push(std::string text, bool comment) {
    m_lines.push_back({std::move(text), comment, int(m_lines.size()) + 1});
}

int Recording::next_line(bool frames) const {
    if (frames && m_frames_at >= 0) return m_lines[std::size_t(m_frames_at)].line;
    return int(m_lines.size()) + 1;
}

void Recording::add(const std::string& text) {
    push(text, false);
    m_frames_at = -1;
}

void Recording::add_frames(long long count) {
    // After `frames 30`, a count of 12 rewrites that line to `frames 42`. A sum above the limit
    // starts a new line, which later counts join.
    if (m_frames_at >= 0 && m_frames + count <= kMaxScriptFrames) {
        m_frames += count;
        m_lines[std::size_t(m_frames_at)].text = "frames " + std::to_string(m_frames);
        return;
    }
    push("frames " + std::to_string(count), false);
    m_frames_at = (long long)(m_lines.size()) - 1;
    m_frames = count;
}

void Recording::add_comment(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    bool any = false;
    while (std::getline(in, line)) {
        push(line.empty() ? "#" : "# " + line, true);
        any = true;
    }
    // An empty text yields no line from getline, yet it still gets one bare `#`.
    if (!any) push("#", true);
    m_frames_at = -1;
}

int Recording::commands() const {
    int n = 0;
    for (const RecordedLine& l : m_lines) n += l.comment ? 0 : 1;
    return n;
}

std::string Recording::text() const {
    std::string out;
    for (const RecordedLine& l : m_lines) out += l.text + "\n";
    return out;
}

}  // namespace runner::inspector
