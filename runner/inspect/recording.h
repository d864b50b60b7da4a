#pragma once
// The session script the inspector writes while a tester plays: a header of comments, the launch
// line, then every line that ran, in order, as it ran. Time is in it as it passed: steps of
// frames in a row make one `frames N` line, and every other wait is the line that ran it. Lines
// that did nothing the replay needs are kept as comments, so the script says what the tester
// tried without making the replay differ.

#include <string>
#include <vector>

namespace runner::inspector {

struct RecordedLine {
    std::string text;  // as the script holds it ("# ..." for a comment)
    bool comment = false;
    int line = 0;  // its line in the script's text, from 1
};

class Recording {
public:
    // `header` is comment lines without their "# "; `launch` the session's launch line.
    Recording(const std::vector<std::string>& header, const std::string& launch);

    // The line of the script the next command will stand on: the line of the frames line before
    // it when the command is a `frames` line that joins it.
    int next_line(bool frames) const;
    // A line that ran.
    void add(const std::string& text);
    // `frames N` that ran: it joins a `frames` line right before it (up to the script's limit).
    void add_frames(long long count);
    // A comment, one line for each line of `text`.
    void add_comment(const std::string& text);

    const std::vector<RecordedLine>& lines() const { return m_lines; }
    // Lines that are not comments, the launch line among them.
    int commands() const;
    // The script: every line with a line feed after it.
    std::string text() const;

private:
    void push(std::string text, bool comment);

    std::vector<RecordedLine> m_lines;
    // Index of the `frames` line that a next one joins; -1 when the last line is not one.
    long long m_frames_at = -1;
    long long m_frames = 0;
};

}  // namespace runner::inspector
