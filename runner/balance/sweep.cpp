/*
 * Builds the ordered list of plays of a sweep, cuts it into shards, and carries the resulting rows
 * to CSV text and back. Both directions of the CSV rest on one table of column names, whose order
 * the writer and the reader follow by position. Rows from separate files are joined at the end:
 * content, goal and duplicates are checked first, then the rows are sorted and compared with the
 * full grid of levels, vehicles and seeds they span. Bad input is reported by throwing
 * BalanceError, while the small parsers underneath return false or an empty optional and leave the
 * message to their caller.
 */
#include "runner/balance/sweep.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

namespace runner::balance {

namespace {

// The order here is a contract: csv_line fills its fields in this order and read_csv picks them by
// index (0 is level, 17 is content). A column added, dropped or moved has to change in all three
// places, and files written before then fail the header check.
const char* const kColumns[] = {"level",       "level_name",     "vehicle", "vehicle_name", "price",
                                "seed",        "goal",           "end",     "time",         "coins",
                                "video_coins", "rivals_wrecked", "rivals",  "checkpoints",  "checkpoints_needed",
                                "health_left", "health_full",    "content"};
constexpr std::size_t kColumnCount = std::size(kColumns);

// Quotes a field only when it holds a comma, a quote or a line break, and doubles the quotes
// inside: Big "Rig", red becomes "Big ""Rig"", red". next_record undoes exactly this.
std::string quoted_field(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// The fields of the CSV line that starts at `at`, which moves past its end; false at the end.
bool next_record(std::string_view text, std::size_t& at, std::vector<std::string>& fields, std::string& error) {
    // False has two meanings, told apart by `error`: left as it was at the plain end of the text,
    // filled for a quote that is never closed. The caller has to look at it before taking false
    // for the end.
    fields.clear();
    if (at >= text.size()) return false;
    std::string field;
    bool quoted = false, was_quoted = false;
    for (;;) {
        // The last line needs no line break: the text ending outside quotes closes the field and
        // the record. The next call then finds `at` at the end and returns false.
        if (at >= text.size()) {
            if (quoted) {
                error = "a quoted field that is not closed";
                return false;
            }
            fields.push_back(std::move(field));
            return true;
        }
        const char c = text[at++];
        if (quoted) {
            // Inside quotes commas and line breaks are plain characters, so one record may span
            // several lines of text.
            if (c != '"') {
                field += c;
            } else if (at < text.size() && text[at] == '"') {
                field += '"';
                ++at;
            } else {
                quoted = false;
            }
        } else if (c == '"' && field.empty() && !was_quoted) {
            quoted = was_quoted = true;
        } else if (c == ',') {
            fields.push_back(std::move(field));
            // A moved-from string has no promised value, so it is cleared before the next field is
            // gathered in it.
            field.clear();
            was_quoted = false;
        } else if (c == '\n' || c == '\r') {
            // CR LF counts as one line break; without this skip the LF would be read as a blank
            // record of its own.
            if (c == '\r' && at < text.size() && text[at] == '\n') ++at;
            fields.push_back(std::move(field));
            return true;
        } else {
            field += c;
        }
    }
}

// Accepts only text that is a number from end to end within low..high: "", "12x", " 5" and "+5"
// all fail, as does a value too big for T. `out` is written on success only.
template <typename T>
bool whole(const std::string& text, T low, T high, T& out) {
    T v{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < low || v > high) return false;
    out = v;
    return true;
}

std::string seconds_text(double seconds) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", seconds);
    return buffer;
}

}  // namespace

// With ascending lists this is also the order of Play's comparison, so merge_rows, which sorts by
// it, restores the order of an unsharded run.
std::vector<Play> plays_of(const Sweep& sweep) {
    std::vector<Play> plays;
    for (int level : sweep.levels)
        for (int vehicle : sweep.vehicles)
            for (int seed = 1; seed <= sweep.runs; ++seed) plays.push_back({level, vehicle, std::uint64_t(seed)});
    return plays;
}

// Needs count >= 1 and index from 1 to count; the shards then share no play and together hold them
// all. With 6 plays, shard 2 of 4 takes positions 1 and 5 (from 0), the second and the sixth play.
// A shard beyond the end of a short list is empty.
std::vector<Play> shard_plays(const std::vector<Play>& plays, unsigned index, unsigned count) {
    std::vector<Play> mine;
    for (std::size_t i = index - 1; i < plays.size(); i += count) mine.push_back(plays[i]);
    return mine;
}

std::vector<int> parse_number_list(std::string_view text, int highest, const std::string& what) {
    const std::string range = "from 1 to " + std::to_string(highest);
    if (text.empty()) throw BalanceError(what + " is a list such as 1-3,5 of numbers " + range + ", found nothing");
    // The set sorts the numbers and drops repeats, so "5,1-3,2" gives 1, 2, 3, 5.
    std::set<int> numbers;
    std::size_t at = 0;
    // `<=` lets a trailing comma be noticed: in "1-3," the second round starts at the text's end,
    // finds an empty part and throws. Without a trailing comma, `at` ends one past the size and
    // the loop stops.
    while (at <= text.size()) {
        const std::size_t comma = std::min(text.find(',', at), text.size());
        const std::string part(text.substr(at, comma - at));
        const std::size_t dash = part.find('-');
        int first = 0, last = 0;
        // A part without a dash is a range of one number. Otherwise both sides must be numbers in
        // range and in order, so "3-1", "-3" and "1-2-3" are refused; for the last, the text after
        // the first dash is "2-3", which is no whole number.
        const bool ok = dash == std::string::npos ? whole(part, 1, highest, first) && (last = first, true)
                                                  : whole(part.substr(0, dash), 1, highest, first) &&
                                                        whole(part.substr(dash + 1), 1, highest, last) && first <= last;
        if (!ok)
            throw BalanceError(what + " is a list such as 1-3,5 of numbers " + range + ", found '" + part + "' in '" +
                               std::string(text) + "'");
        for (int n = first; n <= last; ++n) numbers.insert(n);
        at = comma + 1;
    }
    return {numbers.begin(), numbers.end()};
}

const char* goal_name(AutopilotGoal goal) {
    switch (goal) {
        case AutopilotGoal::Checkpoints: return "checkpoints";
        case AutopilotGoal::Ram: return "ram";
        case AutopilotGoal::Both: return "both";
    }
    return "both";
}

// Compares with goal_name, so the spellings live in one place. A new goal has to join this list as
// well as that switch, or read_csv will refuse the rows csv_line writes for it.
std::optional<AutopilotGoal> goal_named(std::string_view name) {
    for (AutopilotGoal goal : {AutopilotGoal::Checkpoints, AutopilotGoal::Ram, AutopilotGoal::Both})
        if (name == goal_name(goal)) return goal;
    return std::nullopt;
}

// No rows give empty lists and runs 0, hence a sweep of 0 plays.
SweepShape shape_of(const std::vector<PlayRow>& rows) {
    std::set<int> levels, vehicles;
    SweepShape shape;
    for (const PlayRow& row : rows) {
        levels.insert(row.play.level);
        vehicles.insert(row.play.vehicle);
        shape.runs = std::max(shape.runs, row.play.seed);
    }
    shape.levels.assign(levels.begin(), levels.end());
    shape.vehicles.assign(vehicles.begin(), vehicles.end());
    return shape;
}

std::string content_fingerprint(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ull;  // FNV-1a
    // Bytes are taken as unsigned: a signed char of 0x80 or more would be sign-extended and flip
    // the upper bits of the hash too.
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    char text[17];
    // Padded to 16 lowercase digits, the only form read_csv accepts; the buffer's 17th byte is the
    // terminator.
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

std::string csv_header() {
    std::string out;
    for (std::size_t i = 0; i < kColumnCount; ++i) out += (i ? "," : "") + std::string(kColumns[i]);
    return out + "\n";
}

std::string csv_line(const PlayRow& row) {
    const PlayResult& r = row.result;
    // The array takes its size from this list while the loop below runs to kColumnCount, so the
    // list must have an entry for each column. Only the two names are quoted, being free text from
    // the content.
    const std::string fields[] = {std::to_string(row.play.level),
                                  quoted_field(row.level_name),
                                  std::to_string(row.play.vehicle),
                                  quoted_field(row.vehicle_name),
                                  std::to_string(row.price),
                                  std::to_string(row.play.seed),
                                  goal_name(row.goal),
                                  level_end_name(r.end),
                                  seconds_text(r.time),
                                  std::to_string(r.coins),
                                  std::to_string(r.video_coins),
                                  std::to_string(r.rivals_wrecked),
                                  std::to_string(r.rivals),
                                  std::to_string(r.checkpoints),
                                  std::to_string(r.checkpoints_needed),
                                  std::to_string(r.health_left),
                                  std::to_string(r.health_full),
                                  row.content};
    std::string out;
    for (std::size_t i = 0; i < kColumnCount; ++i) out += (i ? "," : "") + fields[i];
    return out + "\n";
}

std::vector<PlayRow> read_csv(std::string_view text, const std::string& file) {
    // A UTF-8 byte order mark would otherwise stick to "level" and make the header check fail.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::size_t at = 0;
    int line = 0;
    std::vector<std::string> fields;
    std::string error;
    const auto fail = [&](const std::string& what) -> BalanceError {
        return BalanceError(file + ":" + std::to_string(line) + ": " + what);
    };
    ++line;
    // The comparison covers the number of columns as well as their names. An empty file also ends
    // here, with `error` empty, and is reported as not being a balance CSV file.
    if (!next_record(text, at, fields, error) ||
        !std::equal(fields.begin(), fields.end(), std::begin(kColumns), std::end(kColumns)))
        throw fail(error.empty() ? "not a balance CSV file: its first line is not " + csv_header().substr(0, 40) + "…"
                                 : error);
    std::vector<PlayRow> rows;
    // Fits an int, whose limit is 2,147,483,647 where it has 32 bits.
    constexpr int kMost = 1'000'000'000;
    while (true) {
        ++line;
        if (!next_record(text, at, fields, error)) {
            if (!error.empty()) throw fail(error);
            break;
        }
        // An empty line comes back as one empty field; it is skipped but still counted in `line`.
        if (fields.size() == 1 && fields[0].empty()) continue;  // a blank line
        if (fields.size() != kColumnCount)
            throw fail("a row of " + std::to_string(fields.size()) + " fields, not " + std::to_string(kColumnCount));
        PlayRow row;
        PlayResult& r = row.result;
        const auto number = [&](std::size_t column, int low, int high, int& out) {
            if (!whole(fields[column], low, high, out))
                throw fail(std::string(kColumns[column]) + " is '" + fields[column] + "', not a whole number from " +
                           std::to_string(low) + " to " + std::to_string(high));
        };
        number(0, 1, 1000, row.play.level);
        row.level_name = fields[1];
        number(2, 1, 1000, row.play.vehicle);
        row.vehicle_name = fields[3];
        number(4, 0, kMost, row.price);
        // The cap of 2^40 keeps SweepShape::plays() within 64 bits: 1000 levels × 1000 vehicles ×
        // 2^40 seeds is about 1.1e18.
        if (!whole(fields[5], std::uint64_t(1), std::uint64_t(1) << 40, row.play.seed))
            throw fail("seed is '" + fields[5] + "', not a whole number from 1");
        const std::optional<AutopilotGoal> goal = goal_named(fields[6]);
        if (!goal) throw fail("goal is '" + fields[6] + "', not checkpoints, ram or both");
        row.goal = *goal;
        const std::optional<LevelEnd> end = level_end_named(fields[7]);
        if (!end) throw fail("end is '" + fields[7] + "', not time_up, wrecked, checkpoints, wrecks or unfinished");
        r.end = *end;
        char* stop = nullptr;
        r.time = std::strtod(fields[8].c_str(), &stop);
        // An empty field is tested on its own, since strtod stops at its terminator just as after
        // a whole number. The negated range also refuses NaN, for which both comparisons are
        // false.
        if (fields[8].empty() || *stop || !(r.time >= 0 && r.time <= kPlayLimitSeconds + 1))
            throw fail("time is '" + fields[8] + "', not a number of seconds");
        number(9, 0, kMost, r.coins);
        number(10, 0, kMost, r.video_coins);
        number(11, 0, 1000, r.rivals_wrecked);
        number(12, 0, 1000, r.rivals);
        number(13, 0, kMost, r.checkpoints);
        number(14, 0, kMost, r.checkpoints_needed);
        number(15, 0, kMost, r.health_left);
        number(16, 0, kMost, r.health_full);
        row.content = fields[17];
        if (row.content.size() != 16 || row.content.find_first_not_of("0123456789abcdef") != std::string::npos)
            throw fail("content is '" + row.content + "', not a fingerprint of 16 hexadecimal digits");
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<PlayRow> merge_rows(std::vector<std::vector<PlayRow>> files, const std::vector<std::string>& names) {
    std::vector<PlayRow> rows;
    std::map<Play, std::string> from;  // play -> the file it came from
    // Points into `files`, so no row may be moved out until the checks are done; that is why the
    // rows are gathered in a second pass.
    const PlayRow* first = nullptr;
    std::string first_file;
    for (std::size_t f = 0; f < files.size(); ++f) {
        for (PlayRow& row : files[f]) {
            const std::string& name = names[f];
            if (!first) {
                first = &row;
                first_file = name;
            } else if (row.content != first->content) {
                throw BalanceError(name + " holds plays of other content (" + row.content + ") than " + first_file +
                                   " (" + first->content + "): merge the shards of one run");
            } else if (row.goal != first->goal) {
                throw BalanceError(name + " holds plays with the goal " + goal_name(row.goal) + ", " + first_file +
                                   " with " + goal_name(first->goal) + ": merge the shards of one run");
            }
            // emplace leaves an entry that is already there untouched, so on a duplicate `it`
            // still names the file that brought the play first.
            const auto [it, fresh] = from.emplace(row.play, name);
            if (!fresh)
                throw BalanceError(name + " and " + it->second + " both hold level " + std::to_string(row.play.level) +
                                   ", vehicle " + std::to_string(row.play.vehicle) + ", seed " +
                                   std::to_string(row.play.seed) + ": a shard given twice?");
        }
    }
    for (auto& file : files)
        for (PlayRow& row : file) rows.push_back(std::move(row));
    std::sort(rows.begin(), rows.end(), [](const PlayRow& a, const PlayRow& b) { return a.play < b.play; });
    const SweepShape shape = shape_of(rows);
    const std::size_t expected = shape.plays();
    // Duplicates are already refused and each row lies inside the shape, so there can only be too
    // few rows and the subtraction below cannot wrap. For example, levels 1 and 2, one vehicle and
    // seeds up to 3 make 6 plays; shard 1 of 2 alone holds 3 of them, and the 3 others are named.
    if (rows.size() != expected) {
        std::string missing;
        int listed = 0;
        // Walks the grid in play order and names at most three gaps; the message adds an ellipsis
        // when there are more.
        for (int level : shape.levels)
            for (int vehicle : shape.vehicles)
                for (std::uint64_t seed = 1; seed <= shape.runs && listed < 3; ++seed)
                    if (!from.count({level, vehicle, seed})) {
                        missing += (listed++ ? ", " : "") + std::string("level ") + std::to_string(level) +
                                   " vehicle " + std::to_string(vehicle) + " seed " + std::to_string(seed);
                    }
        throw BalanceError("the files hold " + std::to_string(rows.size()) + " of the " + std::to_string(expected) +
                           " plays of " + std::to_string(shape.levels.size()) + " levels × " +
                           std::to_string(shape.vehicles.size()) + " vehicles × " + std::to_string(shape.runs) +
                           " runs; missing: " + missing + (expected - rows.size() > 3 ? ", …" : "") +
                           " (is a shard missing?)");
    }
    return rows;
}

}  // namespace runner::balance
