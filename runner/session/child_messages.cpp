/*
 * Turns messages into framed bytes and back, for the pipes between a process and its children. A
 * frame is a tag byte, a four-byte payload length and the payload. Encoder writes the fields
 * through Writer; MessageReader gathers bytes, cuts out whole frames and passes them to decode,
 * which reads the same fields in the same order through Reader. Nothing in a frame names its
 * fields, so an Encoder overload and its case in decode must change together. The reading side
 * checks lengths, counts, enum values and ranges, and the first problem stops a MessageReader for
 * good.
 */
#include "runner/session/child_messages.h"

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>

#include <unistd.h>

#include "runner/report/report_data.h"
#include "runner/session/child_process.h"
#include "runner/session/message_channel.h"

namespace runner {

namespace {

// The tags of the frames. 0 is none, so that a run of zero bytes is refused.
enum Tag : std::uint8_t {
    // The numbers are what goes through the pipe. They must stay without gaps, since
    // MessageReader::next() tests just the range from the first to the last.
    kTraceTag = 1,
    kNoteTag = 2,
    kResultTag = 3,
    kCrashTag = 4,
    kLaunchFailedTag = 5,
    kScriptEndTag = 6,
    kResultWithFactsTag = 7,
    kStepTag = 8,
    kFilmPictureTag = 9,
    kAdSnapshotTag = 10,
    kPlayOrderTag = 11,
    kPlayDoneTag = 12,
    kPlayFailedTag = 13,
};
// Must name the highest tag: a tag added after it is refused by next() until this is moved along.
constexpr std::uint8_t kLastTag = kPlayFailedTag;

constexpr std::size_t kHeaderBytes = 5;  // the tag and the length

// ---- writing ------------------------------------------------------------------------------------

class Writer {
public:
    void u8(std::uint8_t v) { m_out += char(v); }
    // Lowest byte first, whatever the machine's own order: 0x01020304 goes out as 04 03 02 01.
    // read_u32 puts it together the same way.
    void u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) m_out += char((v >> (8 * i)) & 0xFF);
    }
    void u64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) m_out += char((v >> (8 * i)) & 0xFF);
    }
    // A negative number travels as its two's complement bits, so -1 is FF FF FF FF, and
    // Reader::i32 turns it back.
    void i32(std::int32_t v) { u32(std::uint32_t(v)); }
    // The bits go over unchanged, so a time arrives exactly as it was, without the rounding of a
    // printed number.
    void f64(double v) { u64(std::bit_cast<std::uint64_t>(v)); }
    void flag(bool v) { u8(v ? 1 : 0); }
    // The length goes first, so a text may hold any bytes, zeros included. An empty text is just
    // four zero bytes.
    void text(std::string_view s) {
        u32(std::uint32_t(s.size()));
        m_out.append(s);
    }
    // Reader::event reads these fields in this order. A field added here also changes
    // kSmallestEvent.
    void event(const engine::TraceEvent& e) {
        u64(e.frame);
        f64(e.game_time);
        f64(e.real_time);
        u8(std::uint8_t(e.kind));
        text(e.name);
        u32(std::uint32_t(e.args.size()));
        for (const std::string& a : e.args) text(a);
        text(e.detail);
        flag(e.ok);
    }
    void events(const std::vector<engine::TraceEvent>& list) {
        u32(std::uint32_t(list.size()));
        for (const engine::TraceEvent& e : list) event(e);
    }
    // The length counts the payload without the header. A play order for play 7 becomes nine
    // bytes: 0B, then 04 00 00 00, then 07 00 00 00.
    std::string frame(Tag tag) const {
        Writer header;
        header.u8(tag);
        header.u32(std::uint32_t(m_out.size()));
        return header.m_out + m_out;
    }

private:
    std::string m_out;
};

// An absent value takes one byte, a present one five. That keeps "not there" apart from 0.
template <typename T>
void optional_i32(Writer& w, const std::optional<T>& v) {
    w.flag(v.has_value());
    if (v) w.i32(*v);
}

// The tail of a result that has facts; read_facts is its counterpart. Level facts follow their
// flag, so a result outside a level spends a single byte on them.
void facts(Writer& w, const ResultFacts& f) {
    w.flag(f.expectation);
    w.i32(f.command);
    w.u64(f.trace_end);
    w.text(f.expected);
    w.text(f.found);
    w.text(f.scene);
    w.flag(f.level.has_value());
    if (f.level) {
        w.flag(f.level->time_left.has_value());
        // Written by hand since optional_i32 is for whole numbers; the layout is the same, a flag
        // and then the value.
        if (f.level->time_left) w.f64(*f.level->time_left);
        optional_i32(w, f.level->health);
        optional_i32(w, f.level->max_health);
        optional_i32(w, f.level->rivals);
        optional_i32(w, f.level->rivals_total);
        optional_i32(w, f.level->checkpoints);
        optional_i32(w, f.level->checkpoints_total);
    }
    w.u32(std::uint32_t(f.values.size()));
    for (const NamedValue& v : f.values) {
        w.text(v.name);
        w.text(v.value);
    }
    w.text(f.shot);
}

// std::visit picks the overload for the message's type. A type added to ChildMessage needs an
// overload here, or encode_message does not compile.
struct Encoder {
    std::string operator()(const engine::TraceEvent& e) const {
        Writer w;
        w.event(e);
        return w.frame(kTraceTag);
    }
    std::string operator()(const NoteMessage& m) const {
        Writer w;
        w.text(m.text);
        return w.frame(kNoteTag);
    }
    std::string operator()(const ExpectationResult& r) const {
        Writer w;
        w.text(r.file);
        w.i32(r.line);
        w.text(r.source);
        w.u8(std::uint8_t(r.kind));
        w.flag(r.passed);
        w.text(r.report);
        w.text(r.state);
        w.events(r.recent);
        w.events(r.tail);
        w.text(r.screen);
        w.text(r.shot);
        // Whether there are facts is told by the tag, not by a flag in the payload. The fields
        // before this point are the same for both tags.
        if (!r.facts) return w.frame(kResultTag);
        facts(w, *r.facts);
        return w.frame(kResultWithFactsTag);
    }
    std::string operator()(const StepRecord& s) const {
        Writer w;
        w.i32(s.command);
        w.i32(s.line);
        w.text(s.text);
        w.i32(s.launch);
        w.u64(s.frame);
        w.f64(s.game_time);
        w.f64(s.real_time);
        w.u8(std::uint8_t(s.outcome));
        w.text(s.failure);
        // The count precedes the remarks, so the reader can hold it against the bytes that are
        // left before it reads any.
        w.u32(std::uint32_t(s.remarks.size()));
        for (const std::string& r : s.remarks) w.text(r);
        w.text(s.shot);
        w.text(s.dump);
        w.u64(s.events_begin);
        w.u64(s.events_end);
        return w.frame(kStepTag);
    }
    std::string operator()(const FilmPicture& p) const {
        Writer w;
        w.text(p.file);
        w.i32(p.launch);
        w.u64(p.frame);
        w.f64(p.game_time);
        return w.frame(kFilmPictureTag);
    }
    std::string operator()(const AdSnapshot& a) const {
        Writer w;
        w.text(a.label);
        w.i32(a.launch);
        w.i32(a.command);
        w.u64(a.frame);
        w.f64(a.game_time);
        w.u64(a.trace_end);
        w.u32(std::uint32_t(a.rows.size()));
        for (const AdRow& row : a.rows) {
            w.text(row.name);
            w.u32(std::uint32_t(row.fields.size()));
            for (const AdField& f : row.fields) {
                w.text(f.name);
                w.text(f.value);
            }
        }
        return w.frame(kAdSnapshotTag);
    }
    std::string operator()(const PlayOrderMessage& m) const {
        Writer w;
        w.u32(m.play);
        return w.frame(kPlayOrderTag);
    }
    std::string operator()(const PlayDoneMessage& m) const {
        const balance::PlayResult& r = m.result;
        Writer w;
        w.u32(m.play);
        w.u8(std::uint8_t(r.end));
        w.f64(r.time);
        // Eight numbers in a fixed order, with no names to tell them apart. The count calls in
        // decode must follow the same order, or two of them would swap unnoticed.
        for (const int n : {r.coins, r.video_coins, r.rivals_wrecked, r.rivals, r.checkpoints, r.checkpoints_needed,
                            r.health_left, r.health_full})
            w.i32(n);
        return w.frame(kPlayDoneTag);
    }
    std::string operator()(const PlayFailedMessage& m) const {
        Writer w;
        w.u32(m.play);
        w.text(m.reason);
        return w.frame(kPlayFailedTag);
    }
    // A crash carries no fields: the frame is the header alone, with length 0.
    std::string operator()(const CrashMessage&) const { return Writer().frame(kCrashTag); }
    std::string operator()(const LaunchFailedMessage& m) const {
        Writer w;
        w.text(m.reason);
        return w.frame(kLaunchFailedTag);
    }
    std::string operator()(const ScriptEndMessage& m) const {
        Writer w;
        w.text(m.name);
        w.f64(m.wall_seconds);
        w.flag(m.crashed);
        w.text(m.crash_report);
        w.i32(m.launches);
        return w.frame(kScriptEndTag);
    }
};

// ---- reading ------------------------------------------------------------------------------------

std::uint32_t read_u32(std::string_view bytes) {
    // The caller makes sure of four bytes. The cast to unsigned char matters where char is signed:
    // a byte of 0xFF would otherwise spread ones over the higher bits.
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(static_cast<unsigned char>(bytes[std::size_t(i)])) << (8 * i);
    return v;
}

// Reads the fields of one payload; the first field that does not fit says why.
class Reader {
public:
    // The payload is viewed, not copied, so it must outlive the Reader. `what` names the message
    // in error texts.
    Reader(std::string_view payload, const char* what) : m_in(payload), m_what(what) {}

    // Like the other readers, returns false once something is wrong, so calls can be chained with
    // && and stop at the first misfit. The position moves only after the bytes are known to be
    // there.
    bool u8(std::uint8_t& v) {
        if (!take(1, "a byte")) return false;
        v = static_cast<unsigned char>(m_in[m_pos++]);
        return true;
    }
    bool u32(std::uint32_t& v) {
        if (!take(4, "a number")) return false;
        v = read_u32(m_in.substr(m_pos));
        m_pos += 4;
        return true;
    }
    bool u64(std::uint64_t& v) {
        if (!take(8, "a number")) return false;
        v = 0;
        for (int i = 0; i < 8; ++i)
            v |= std::uint64_t(static_cast<unsigned char>(m_in[m_pos + std::size_t(i)])) << (8 * i);
        m_pos += 8;
        return true;
    }
    bool i32(std::int32_t& v) {
        std::uint32_t u = 0;
        if (!u32(u)) return false;
        v = std::int32_t(u);
        return true;
    }
    // Any bit pattern can arrive as a double, so NaN and infinities are refused here. NaN would
    // slip through later range checks, since it compares false with everything.
    bool time(double& v, const char* name) {
        std::uint64_t bits = 0;
        if (!u64(bits)) return false;
        v = std::bit_cast<double>(bits);
        if (!std::isfinite(v)) return fail(std::string(name) + " is not a finite number");
        return true;
    }
    bool flag(bool& v, const char* name) {
        std::uint8_t b = 0;
        if (!u8(b)) return false;
        // Other byte values are refused rather than read as true, which catches a payload whose
        // fields have shifted.
        if (b > 1) return fail(std::string(name) + " is " + std::to_string(b) + ", not 0 or 1");
        v = b == 1;
        return true;
    }
    // A number of seconds: finite and not negative.
    bool seconds(double& v, const char* name) {
        if (!time(v, name)) return false;
        if (v < 0) return fail(std::string(name) + " is negative");
        return true;
    }
    // A whole number with a lower bound: 0 for commands and lines, 1 for launches, -1 where an ad
    // dump's command may be that.
    bool place(std::int32_t& v, std::int32_t smallest, const char* name) {
        if (!i32(v)) return false;
        if (v < smallest) return fail(std::string(name) + " is " + std::to_string(v));
        return true;
    }
    template <typename T>
    bool optional_i32(std::optional<T>& v, const char* name) {
        bool there = false;
        if (!flag(there, name)) return false;
        // Absent is a success: `v` stays empty and the reading goes on.
        if (!there) return true;
        std::int32_t n = 0;
        if (!i32(n)) return false;
        v = n;
        return true;
    }
    // A picture's name in the report's folder; "" only where `none_allowed`.
    bool picture(std::string& s, bool none_allowed) {
        if (!text(s)) return false;
        if (s.empty() && none_allowed) return true;
        // The name is checked on arrival, before anything can use it as a file in the report's
        // folder. An empty answer from picture_name_problem means there is no objection.
        if (const std::string problem = picture_name_problem(s); !problem.empty()) return fail(problem);
        return true;
    }
    bool text(std::string& s) {
        std::uint32_t n = 0;
        if (!u32(n)) return false;
        // The length comes from the sender, so it is held against the remaining bytes before the
        // text is taken.
        if (!take(n, "a text")) return false;
        // Copies the characters, so the message does not depend on the reader's buffer once
        // decoding is over.
        s.assign(m_in.substr(m_pos, n));
        m_pos += n;
        return true;
    }
    bool event(engine::TraceEvent& e) {
        std::uint8_t kind = 0;
        std::uint32_t args = 0;
        bool ok = u64(e.frame) && time(e.game_time, "its game time") && time(e.real_time, "its real time") && u8(kind);
        // Checked before the value is used as a TraceKind. kLastTraceKind has to stay the highest
        // kind for this to accept them all.
        if (ok && kind > std::uint8_t(engine::kLastTraceKind))
            ok = fail("its kind " + std::to_string(kind) + " is none of the trace's");
        e.kind = engine::TraceKind(kind);
        ok = ok && text(e.name) && count(args, 4);
        // `ok` is in the loop condition, so an argument that does not fit ends the loop, whatever
        // the count says.
        for (std::uint32_t i = 0; ok && i < args; ++i) ok = text(e.args.emplace_back());
        return ok && text(e.detail) && flag(e.ok, "its outcome");
    }
    // The smallest event: its numbers, kind, flag and three lengths.
    static constexpr std::size_t kSmallestEvent = 8 + 8 + 8 + 1 + 4 + 4 + 4 + 1;
    bool events(std::vector<engine::TraceEvent>& list) {
        std::uint32_t n = 0;
        if (!count(n, kSmallestEvent)) return false;
        for (std::uint32_t i = 0; i < n; ++i)
            if (!event(list.emplace_back())) return false;
        return true;
    }
    // A count of items of at least `smallest` bytes each, which the payload must have room for.
    bool count(std::uint32_t& n, std::size_t smallest) {
        if (!u32(n)) return false;
        // Without this test a few bytes could announce billions of items and make the callers'
        // loops grow a huge list before the payload ran out.
        if (std::size_t(n) * smallest > m_in.size() - m_pos)
            return fail("it counts " + std::to_string(n) + " items, more than its bytes hold");
        return true;
    }
    bool fail(const std::string& why) {
        // The first reason is kept, since later ones tend to follow from it. Returning false lets
        // callers write `return fail(...)` or `ok = fail(...)`.
        if (m_error.empty()) m_error = std::string("a malformed ") + m_what + " message: " + why;
        return false;
    }
    // Every byte was read; the payload holds nothing more.
    bool done() {
        // Bytes left over mean that the two sides disagree about the fields, even if each one read
        // so far looked right.
        if (m_pos == m_in.size()) return true;
        return fail(std::to_string(m_in.size() - m_pos) + " bytes are left over after its fields");
    }
    const std::string& error() const { return m_error; }

private:
    // Compared by subtraction: m_pos never passes the end, so the difference cannot wrap, while
    // m_pos + n might for a large n.
    bool take(std::size_t n, const char* what) {
        if (n <= m_in.size() - m_pos) return true;
        return fail(std::string("it ends before ") + what + " it has");
    }

    std::string_view m_in;
    const char* m_what;
    std::size_t m_pos = 0;
    std::string m_error;
};

// Reads what facts() wrote, in the same order. When it returns false, `f` may be partly filled;
// decode then drops the whole result.
bool read_facts(Reader& r, ResultFacts& f) {
    bool level = false;
    std::uint32_t values = 0;
    bool ok = r.flag(f.expectation, "its kind") && r.place(f.command, 0, "its command") && r.u64(f.trace_end) &&
              r.text(f.expected) && r.text(f.found) && r.text(f.scene) && r.flag(level, "its level");
    if (ok && level) {
        LevelFacts& l = f.level.emplace();
        bool timer = false;
        ok = r.flag(timer, "its timer");
        // The time left need only be finite; unlike the `seconds` fields it may be below zero.
        if (ok && timer) ok = r.time(l.time_left.emplace(), "its time left");
        ok = ok && r.optional_i32(l.health, "its health") && r.optional_i32(l.max_health, "its full health") &&
             r.optional_i32(l.rivals, "its rivals") && r.optional_i32(l.rivals_total, "its rivals in all") &&
             r.optional_i32(l.checkpoints, "its checkpoints") &&
             r.optional_i32(l.checkpoints_total, "its checkpoints in all");
    }
    // 8 is the least a named value takes: the lengths of two empty texts.
    ok = ok && r.count(values, 8);
    for (std::uint32_t i = 0; ok && i < values; ++i) {
        NamedValue& v = f.values.emplace_back();
        ok = r.text(v.name) && r.text(v.value);
    }
    return ok && r.picture(f.shot, true);
}

// Returns a message, or nothing with `error` set. A case succeeds only when its fields fit and
// done() finds no bytes over.
std::optional<ChildMessage> decode(Tag tag, std::string_view payload, std::string& error) {
    switch (tag) {
        case kTraceTag: {
            Reader r(payload, "trace event");
            engine::TraceEvent e;
            if (r.event(e) && r.done()) return e;
            error = r.error();
            return std::nullopt;
        }
        case kNoteTag: {
            Reader r(payload, "note");
            NoteMessage m;
            if (r.text(m.text) && r.done()) return m;
            error = r.error();
            return std::nullopt;
        }
        case kResultTag:
        case kResultWithFactsTag: {
            Reader r(payload, "result");
            ExpectationResult x;
            std::uint8_t kind = 0;
            bool ok = r.text(x.file) && r.i32(x.line) && r.text(x.source) && r.u8(kind);
            // StepKind::Notice is taken as the highest kind; one added after it would be refused
            // here. The cast below runs even after a failure, but `x` is then not returned.
            if (ok && kind > std::uint8_t(StepKind::Notice))
                ok = r.fail("its step kind " + std::to_string(kind) + " is none of the runner's");
            x.kind = StepKind(kind);
            ok = ok && r.flag(x.passed, "its outcome") && r.text(x.report) && r.text(x.state) && r.events(x.recent) &&
                 r.events(x.tail) && r.text(x.screen) && r.text(x.shot);
            // With facts, the payload goes on after the shot; without them, done() expects it to
            // end there.
            if (ok && tag == kResultWithFactsTag) ok = read_facts(r, x.facts.emplace());
            if (ok && r.done()) return x;
            error = r.error();
            return std::nullopt;
        }
        case kStepTag: {
            Reader r(payload, "step");
            StepRecord s;
            std::uint8_t outcome = 0;
            std::uint32_t remarks = 0;
            bool ok = r.place(s.command, 0, "its command") && r.place(s.line, 0, "its line") && r.text(s.text) &&
                      r.place(s.launch, 1, "its launch") && r.u64(s.frame) && r.seconds(s.game_time, "its game time") &&
                      r.seconds(s.real_time, "its real time") && r.u8(outcome);
            // As with the step kinds, the last outcome is the limit, so StepOutcome::Note must
            // stay last.
            if (ok && outcome > std::uint8_t(StepOutcome::Note))
                ok = r.fail("its outcome " + std::to_string(outcome) + " is none of a step's");
            s.outcome = StepOutcome(outcome);
            ok = ok && r.text(s.failure) && r.count(remarks, 4);
            for (std::uint32_t i = 0; ok && i < remarks; ++i) ok = r.text(s.remarks.emplace_back());
            ok = ok && r.picture(s.shot, true) && r.text(s.dump) && r.u64(s.events_begin) && r.u64(s.events_end);
            // The step's events are a range; begin equal to end is allowed and means that the step
            // had none.
            if (ok && s.events_begin > s.events_end) ok = r.fail("its events end before they begin");
            if (ok && r.done()) return s;
            error = r.error();
            return std::nullopt;
        }
        case kFilmPictureTag: {
            Reader r(payload, "film picture");
            FilmPicture p;
            if (r.picture(p.file, false) && r.place(p.launch, 1, "its launch") && r.u64(p.frame) &&
                r.seconds(p.game_time, "its game time") && r.done())
                return p;
            error = r.error();
            return std::nullopt;
        }
        case kAdSnapshotTag: {
            Reader r(payload, "ad layer dump");
            AdSnapshot a;
            std::uint32_t rows = 0;
            // The command may be -1 here, while a step's command starts at 0.
            bool ok = r.text(a.label) && r.place(a.launch, 1, "its launch") && r.place(a.command, -1, "its command") &&
                      r.u64(a.frame) && r.seconds(a.game_time, "its game time") && r.u64(a.trace_end) &&
                      r.count(rows, 8);
            for (std::uint32_t i = 0; ok && i < rows; ++i) {
                AdRow& row = a.rows.emplace_back();
                std::uint32_t fields = 0;
                // Each row counts its own fields against the bytes still left, so nested counts
                // cannot claim more than the payload holds.
                ok = r.text(row.name) && r.count(fields, 8);
                for (std::uint32_t k = 0; ok && k < fields; ++k) {
                    AdField& f = row.fields.emplace_back();
                    ok = r.text(f.name) && r.text(f.value);
                }
            }
            if (ok && r.done()) return a;
            error = r.error();
            return std::nullopt;
        }
        case kPlayOrderTag: {
            Reader r(payload, "play order");
            PlayOrderMessage m;
            if (r.u32(m.play) && r.done()) return m;
            error = r.error();
            return std::nullopt;
        }
        case kPlayDoneTag: {
            Reader r(payload, "play's numbers");
            PlayDoneMessage m;
            balance::PlayResult& p = m.result;
            std::uint8_t end = 0;
            bool ok = r.u32(m.play) && r.u8(end);
            if (ok && end > std::uint8_t(balance::LevelEnd::Unfinished))
                ok = r.fail("its end " + std::to_string(end) + " is none of a level's");
            p.end = balance::LevelEnd(end);
            ok = ok && r.seconds(p.time, "its time");
            // Allows one second beyond the limit before the time is refused.
            if (ok && p.time > balance::kPlayLimitSeconds + 1) ok = r.fail("its time is beyond a play's limit");
            std::int32_t n = 0;
            // The comma expression makes the result true whatever the number is. With `v = n`
            // alone, a value of 0, such as no coins, would end the chain as if the reading had
            // failed.
            const auto count = [&](int& v, const char* name) { return r.place(n, 0, name) && (v = n, true); };
            ok = ok && count(p.coins, "its coins") && count(p.video_coins, "its video's coins") &&
                 count(p.rivals_wrecked, "its rivals wrecked") && count(p.rivals, "its rivals") &&
                 count(p.checkpoints, "its checkpoints") && count(p.checkpoints_needed, "its checkpoints needed") &&
                 count(p.health_left, "its health left") && count(p.health_full, "its full health");
            if (ok && r.done()) return m;
            error = r.error();
            return std::nullopt;
        }
        case kPlayFailedTag: {
            Reader r(payload, "play failure");
            PlayFailedMessage m;
            if (r.u32(m.play) && r.text(m.reason) && r.done()) return m;
            error = r.error();
            return std::nullopt;
        }
        case kCrashTag: {
            Reader r(payload, "crash");
            if (r.done()) return CrashMessage{};
            error = r.error();
            return std::nullopt;
        }
        case kLaunchFailedTag: {
            Reader r(payload, "launch failure");
            LaunchFailedMessage m;
            if (r.text(m.reason) && r.done()) return m;
            error = r.error();
            return std::nullopt;
        }
        case kScriptEndTag: {
            Reader r(payload, "script end");
            ScriptEndMessage m;
            bool ok = r.text(m.name) && r.time(m.wall_seconds, "its wall time") && r.flag(m.crashed, "its crash") &&
                      r.text(m.crash_report) && r.i32(m.launches);
            // No launches at all is a valid count; below zero is not.
            if (ok && m.launches < 0) ok = r.fail("it counts " + std::to_string(m.launches) + " launches");
            if (ok && r.done()) return m;
            error = r.error();
            return std::nullopt;
        }
    }
    // Reached for a tag that has no case above. next() already refuses tags outside the range, so
    // this catches one that was given a number but no case.
    error = "a message of the unknown kind " + std::to_string(int(tag));
    return std::nullopt;
}

}  // namespace

// Makes the bytes without sending them, so several messages can be joined into one buffer, as
// encode_report does.
std::string encode_message(const ChildMessage& message) { return std::visit(Encoder{}, message); }

bool send_message(int fd, const ChildMessage& message) {
    const std::string frame = encode_message(message);
    // If a channel serves this descriptor, the frame must go through it; otherwise it is written
    // straight away. The frame is the same in both cases.
    if (MessageChannel* channel = MessageChannel::sending_to(fd)) return channel->put(frame);
    return write_all(fd, frame);
}

// Only stores the bytes; next() does the cutting. After an error they are dropped, because the
// start of the next frame is no longer known.
void MessageReader::feed(std::string_view bytes) {
    if (!m_error.empty()) return;
    // What was read already goes before the buffer grows, so it never holds more than a frame and
    // the bytes that came with it.
    if (m_start > 0) {
        // Erased once per feed rather than once per message, so a chunk with many small messages
        // does not shift the buffer for each of them.
        m_buffer.erase(0, m_start);
        m_start = 0;
    }
    m_buffer.append(bytes);
}

// Nothing returned means either that more bytes are needed or that the stream is malformed;
// error() tells which. Callers repeat the call until it returns nothing, then feed again.
std::optional<ChildMessage> MessageReader::next() {
    if (!m_error.empty() || pending() < kHeaderBytes) return std::nullopt;
    const std::string_view rest = std::string_view(m_buffer).substr(m_start);
    const Tag tag = Tag(static_cast<unsigned char>(rest[0]));
    const std::uint32_t length = read_u32(rest.substr(1));
    // Tested as soon as the header is there, before waiting for a payload whose length could be as
    // wrong as the tag.
    if (tag < kTraceTag || tag > kLastTag) {
        m_error = "a message of the unknown kind " + std::to_string(int(tag));
        return std::nullopt;
    }
    // A wrong length could reach 4 GiB, and the reader would go on buffering for a frame that
    // never ends.
    if (length > kMaxMessageBytes) {
        m_error = "a message of " + std::to_string(length) + " bytes, more than the " +
                  std::to_string(kMaxMessageBytes) + " a message may have";
        return std::nullopt;
    }
    // m_start has not moved, so the header is read again next time. With a length of 100 and 60
    // payload bytes here, the frame waits for the other 40.
    if (rest.size() - kHeaderBytes < length) return std::nullopt;
    std::optional<ChildMessage> message = decode(tag, rest.substr(kHeaderBytes, length), m_error);
    // Moves past the frame without touching the buffer. `rest` was a view into it, but the message
    // has its own copies of the texts.
    if (message) m_start += kHeaderBytes + length;
    return message;
}

// Blocks until the other side closes the pipe or sends something malformed. Messages are handled
// as soon as they are whole, so those before a malformed frame have already been passed on when
// the error is returned.
ReadEnd read_messages(int fd, const std::function<void(ChildMessage&&)>& handle) {
    MessageReader reader;
    char chunk[65536];
    while (true) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        // 0 is the end of the pipe; a failure other than an interrupted read ends the loop as
        // well.
        if (n <= 0) break;
        reader.feed(std::string_view(chunk, std::size_t(n)));
        while (std::optional<ChildMessage> message = reader.next()) handle(std::move(*message));
        if (!reader.error().empty()) return {reader.error(), false};
    }
    // Bytes still pending at the end belong to a frame that was cut off, as when the sender died
    // while writing it.
    return {"", reader.pending() > 0};
}

}  // namespace runner
