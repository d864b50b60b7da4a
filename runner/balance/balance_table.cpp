/*
 * Folds the rows of a run into one summary per level and vehicle, replays a player's purchases
 * over those summaries, and prints both as aligned text. balance_tables drives the work: it takes
 * the sweep's shape, then the summaries, and hands these to economy, which gives up unless each
 * level has a summary with each vehicle. text_report formats what the tables hold but reads the
 * goal, the content and the play count from the rows, so both arguments must come from the same
 * rows.
 */
#include "runner/balance/balance_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

namespace runner::balance {

namespace {

// The value at share `q` (0..1) of sorted `values`, between neighbours where it falls between.
double quantile(const std::vector<double>& sorted, double q) {
    // Needed before the next line: size() is unsigned, so size() - 1 of an empty list would wrap
    // to a huge index.
    if (sorted.empty()) return 0;
    // A fractional index: for 10, 20, 30, 40 and q = 0.25, `at` is 0.75, so the result lies three
    // quarters of the way from 10 to 20, at 17.5.
    const double at = q * double(sorted.size() - 1);
    const std::size_t below = std::size_t(std::floor(at));
    // At q = 1 `below` is already the last index, and the clamp keeps `above` from running past
    // it.
    const std::size_t above = std::min(sorted.size() - 1, below + 1);
    return sorted[below] + (sorted[above] - sorted[below]) * (at - double(below));
}

std::string percent(double share) { return fixed(100 * share, 0) + "%"; }

// `text` padded with spaces to `width` columns, on the left (right-aligned) or the right.
std::string pad(const std::string& text, std::size_t width, bool right_align) {
    // Measured in terminal columns, not bytes, so names in other scripts still line up. Text wider
    // than `width` is kept whole; the test also stops the unsigned subtraction from wrapping.
    const std::size_t w = display_width(text);
    const std::string fill(w < width ? width - w : 0, ' ');
    return right_align ? fill + text : text + fill;
}

struct Column {
    std::string title;
    // Numbers line up on the right, so only text columns need to set this to false.
    bool right = true;
};

std::string table(const std::vector<Column>& columns, const std::vector<std::vector<std::string>>& rows) {
    std::vector<std::size_t> widths;
    for (const Column& c : columns) widths.push_back(display_width(c.title));
    // Columns grow to their widest cell. A row may have fewer cells than there are columns but not
    // more, as the cell's index is used for `widths` too.
    for (const auto& row : rows)
        for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], display_width(row[i]));
    const auto line = [&](const std::vector<std::string>& cells) {
        std::string out;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (i) out += "  ";
            // A width of 0 turns padding off for a left-aligned last column, where it would only
            // add trailing spaces.
            out += pad(cells[i], i + 1 == cells.size() && !columns[i].right ? 0 : widths[i], columns[i].right);
        }
        while (!out.empty() && out.back() == ' ') out.pop_back();
        return out + "\n";
    };
    std::vector<std::string> titles;
    for (const Column& c : columns) titles.push_back(c.title);
    std::string out = line(titles);
    for (const auto& row : rows) out += line(row);
    return out;
}

std::string plural(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string fixed(double v, int decimals) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    return buffer;
}

std::size_t display_width(const std::string& text) {
    std::size_t width = 0;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        std::uint32_t cp = c;
        std::size_t n = 1;
        // The UTF-8 lead byte gives the length of the sequence and its own share of the code
        // point's bits. For bytes E8 BB 8A, n is 3 and cp starts at 8; the two next bytes add six
        // bits each and make 0x8ECA, a wide character.
        if (c >= 0xF0) {
            n = 4;
            cp = c & 0x07;
        } else if (c >= 0xE0) {
            n = 3;
            cp = c & 0x0F;
        } else if (c >= 0xC0) {
            n = 2;
            cp = c & 0x1F;
        }
        // The second bound stops at the end of the text when the last sequence is cut short.
        for (std::size_t k = 1; k < n && i + k < text.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += n;
        const bool wide = (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
                          (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
                          (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
                          (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x20000 && cp <= 0x3FFFD);
        width += wide ? 2 : 1;
    }
    return width;
}

std::vector<LevelVehicleSummary> summarize(const std::vector<PlayRow>& rows) {
    // The ordered map gives the summaries their order, level first and then vehicle. A group
    // exists only once a row is put in it, so front() and the divisions by s.plays below always
    // have a play to work with.
    std::map<std::pair<int, int>, std::vector<const PlayRow*>> groups;
    for (const PlayRow& row : rows) groups[{row.play.level, row.play.vehicle}].push_back(&row);
    std::vector<LevelVehicleSummary> out;
    for (const auto& [key, plays] : groups) {
        LevelVehicleSummary s;
        s.level = key.first;
        s.vehicle = key.second;
        s.level_name = plays.front()->level_name;
        s.vehicle_name = plays.front()->vehicle_name;
        s.plays = int(plays.size());
        s.rivals = plays.front()->result.rivals;
        std::vector<double> times, health;
        double coins = 0, video = 0, wrecks = 0, time = 0;
        for (const PlayRow* row : plays) {
            const PlayResult& r = row->result;
            // An unfinished play still counts in `plays` and in the times, so it lowers the win
            // rate and can shift the median.
            switch (r.end) {
                case LevelEnd::TimeUp: ++s.time_up; break;
                case LevelEnd::Wrecked: ++s.wrecked; break;
                case LevelEnd::WonByCheckpoints: ++s.by_checkpoints; break;
                case LevelEnd::WonByWrecks: ++s.by_wrecks; break;
                case LevelEnd::Unfinished: ++s.unfinished; break;
            }
            if (is_win(r.end)) ++s.wins;
            times.push_back(r.time);
            time += r.time;
            // A car without full health counts as a share of 0 rather than dividing by zero.
            health.push_back(r.health_full > 0 ? double(r.health_left) / r.health_full : 0);
            coins += r.coins;
            video += r.video_coins;
            wrecks += r.rivals_wrecked;
        }
        // quantile reads by position, so both lists must be sorted first.
        std::sort(times.begin(), times.end());
        std::sort(health.begin(), health.end());
        s.median_time = quantile(times, 0.5);
        s.time_p25 = quantile(times, 0.25);
        s.time_p75 = quantile(times, 0.75);
        s.mean_time = time / s.plays;
        s.mean_coins = coins / s.plays;
        s.mean_video_coins = video / s.plays;
        s.mean_rivals_wrecked = wrecks / s.plays;
        s.median_health_share = quantile(health, 0.5);
        out.push_back(std::move(s));
    }
    return out;
}

std::optional<Economy> economy(const std::vector<PlayRow>& rows, const std::vector<LevelVehicleSummary>& summaries) {
    const SweepShape shape = shape_of(rows);
    const std::vector<int>& levels = shape.levels;
    const std::vector<int>& vehicles = shape.vehicles;
    if (levels.empty()) return std::nullopt;
    std::map<std::pair<int, int>, const LevelVehicleSummary*> by_key;
    for (const LevelVehicleSummary& s : summaries) by_key[{s.level, s.vehicle}] = &s;
    // Each pairing is checked up front, because the walk below looks summaries up with at(), which
    // would throw on a gap.
    for (int level : levels)
        for (int vehicle : vehicles)
            if (!by_key.count({level, vehicle})) return std::nullopt;
    std::map<int, std::pair<std::string, int>> shop;  // vehicle -> name, price
    // emplace keeps the first entry, so a vehicle's name and price come from its first row.
    for (const PlayRow& row : rows) shop.emplace(row.play.vehicle, std::pair(row.vehicle_name, row.price));
    Economy out;
    out.start_level = levels.front();
    // Built in the order of `vehicles`, so one index serves both lists; the walk relies on this
    // with `owned`.
    for (int v : vehicles) out.vehicles.push_back({v, shop[v].first, shop[v].second, {}, {}, {}, {}});

    // Two separate walks from the same start, first without videos and then with them. The second
    // fills only the video fields.
    for (const bool videos : {false, true}) {
        double coins = 0, minutes = 0, progress = 0;
        std::size_t level = 0, owned = 1;  // vehicles[0 .. owned) are the player's
        int plays = 0;
        out.vehicles[0].plays = out.vehicles[0].video_plays = 0;
        out.vehicles[0].minutes = out.vehicles[0].video_minutes = 0.0;
        while (owned < vehicles.size() && plays < kMostPlays) {
            // The vehicle bought last is the one driven, even if an earlier one would earn more on
            // this level.
            const LevelVehicleSummary& s = *by_key.at({levels[level], vehicles[owned - 1]});
            const double gain = s.mean_coins + (videos ? s.mean_video_coins : 0);
            // With no gain, the walk goes on only while wins can still lead to a later level,
            // which may pay. Otherwise each further play would repeat this one up to kMostPlays.
            if (gain <= 0 && (s.win_rate() <= 0 || level + 1 == levels.size())) break;  // nothing ever changes
            coins += gain;
            minutes += s.mean_time / 60;
            ++plays;
            progress += s.win_rate();
            // The remainder carries over: at a win rate of 0.4 the sum goes 0.4, 0.8, 1.2, so the
            // third play moves the player up a level with 0.2 left. On the last level progress no
            // longer matters.
            while (progress >= 1 && level + 1 < levels.size()) {
                progress -= 1;
                ++level;
            }
            // One play can pay for several vehicles: 500 coins against prices of 200 and 250 buy
            // both and leave 50. A cheaper vehicle further on still waits for the one before it.
            while (owned < vehicles.size() && coins >= out.vehicles[owned].price) {
                coins -= out.vehicles[owned].price;
                (videos ? out.vehicles[owned].video_plays : out.vehicles[owned].plays) = plays;
                (videos ? out.vehicles[owned].video_minutes : out.vehicles[owned].minutes) = minutes;
                ++owned;
            }
        }
    }
    return out;
}

BalanceTables balance_tables(const std::vector<PlayRow>& rows, bool shard) {
    BalanceTables t;
    t.shape = shape_of(rows);
    t.summaries = summarize(rows);
    // Tested before the empty case, so a shard without plays also points to the merge.
    if (shard) {
        t.no_economy = "balance --merge of every shard's --csv file gives it";
    } else if (rows.empty()) {
        t.no_economy = "no plays";
    } else {
        t.economy = economy(rows, t.summaries);
        if (!t.economy) t.no_economy = "the plays lack a level of the sweep with one of its vehicles";
    }
    return t;
}

std::string text_report(const std::vector<PlayRow>& rows) { return text_report(rows, balance_tables(rows, false)); }

std::string text_report(const std::vector<PlayRow>& rows, const BalanceTables& tables) {
    // The heading below reads rows.front(), which needs at least one row.
    if (rows.empty()) return "no plays\n";
    const SweepShape& shape = tables.shape;
    const std::string grid =
        plural(shape.levels.size(), "level", "levels") + " × " + plural(shape.vehicles.size(), "vehicle", "vehicles");
    // A shard's plays are a part of the sweep, not a sweep of fewer runs.
    const std::string sweep = rows.size() == shape.plays() ? grid + " × " + plural(shape.runs, "run", "runs") + " = " +
                                                                 plural(rows.size(), "play", "plays")
                                                           : plural(rows.size(), "play", "plays") + " of " + grid;
    std::string out = "balance: " + sweep + ", autopilot goal " + goal_name(rows.front().goal) + ", content " +
                      rows.front().content + "\n\n";

    std::vector<std::vector<std::string>> cells;
    // The cells must stay in the order of the headings passed to table() below. Unfinished plays
    // have no column, so the four endings can add up to less than the plays.
    for (const LevelVehicleSummary& s : tables.summaries)
        cells.push_back({std::to_string(s.level), std::to_string(s.vehicle) + " " + s.vehicle_name,
                         std::to_string(s.plays), percent(s.win_rate()), std::to_string(s.time_up),
                         std::to_string(s.wrecked), std::to_string(s.by_checkpoints), std::to_string(s.by_wrecks),
                         fixed(s.median_time, 1) + " (" + fixed(s.time_p25, 1) + "–" + fixed(s.time_p75, 1) + ")",
                         fixed(s.mean_coins, 0), fixed(s.mean_rivals_wrecked, 1) + " of " + std::to_string(s.rivals),
                         percent(s.median_health_share)});
    out += table({{"level"},
                  {"vehicle", false},
                  {"plays"},
                  {"won"},
                  {"time up"},
                  {"wrecked"},
                  {"won by checkpoints"},
                  {"won by wrecks"},
                  {"finish s median (p25–p75)"},
                  {"coins"},
                  {"rivals wrecked"},
                  {"health left"}},
                 cells);

    if (!tables.economy) return out + "\neconomy: " + tables.no_economy + "\n";
    const Economy& e = *tables.economy;
    out += "\neconomy: a new player (no coins, vehicle " + std::to_string(e.vehicles.front().vehicle) + ", level " +
           std::to_string(e.start_level) + ") buys each vehicle as soon as it can pay it\n";
    // An unset count prints as "never" and its minutes as a dash, while the first vehicle shows 0
    // and 0.0 because economy sets its values.
    const auto count = [](const std::optional<int>& v) { return v ? std::to_string(*v) : std::string("never"); };
    const auto time = [](const std::optional<double>& v) { return v ? fixed(*v, 1) : std::string("—"); };
    cells.clear();
    for (const Affordance& a : e.vehicles)
        cells.push_back({std::to_string(a.vehicle) + " " + a.name, std::to_string(a.price), count(a.plays),
                         time(a.minutes), count(a.video_plays), time(a.video_minutes)});
    out += table(
        {{"vehicle", false}, {"price"}, {"plays"}, {"minutes"}, {"plays with videos"}, {"minutes with videos"}}, cells);
    if (e.vehicles.front().vehicle != 1)
        out += "(the sweep has no vehicle 1: the economy starts with its first vehicle)\n";
    return out;
}

}  // namespace runner::balance
