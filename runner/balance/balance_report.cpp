/*
 * Turns the plays of a sweep and the tables made for them into a folder with one HTML page, two
 * SVG charts, a CSV of the plays and two style sheets. Small helpers return pieces of SVG as
 * strings, the two chart functions string them together, and write_balance_report saves the
 * results and builds the page that refers to them by file name. Names and other free text go
 * through markup_text on their way into markup, while colours and attributes are inserted as
 * given. The functions share only constants, so a chart can also be made without writing a report.
 */
#include "runner/balance/balance_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "runner/balance/balance_table.h"
#include "runner/report/html_report.h"
#include "runner/report/report_assets.h"
#include "runner/report/report_text.h"

namespace runner::balance {

namespace {

namespace fs = std::filesystem;

// The colours of the vehicles' bars, told apart also by those who do not see every colour.
const char* const kPalette[] = {"#4e79a7", "#f28e2b", "#e15759", "#76b7b2", "#59a14f", "#edc948", "#b07aa1", "#9c755f"};

// SVG coordinates need no more than a tenth of a pixel, which keeps the files short.
std::string n(double v) { return fixed(v, 1); }

// A round number at or above `v` for the end of an axis of four steps (1 for nothing to show).
double nice_ceiling(double v) {
    // Written as a negation so that NaN ends here too, along with zero and negative values, before
    // log10 sees them.
    if (!(v > 0)) return 1;
    const double magnitude = std::pow(10.0, std::floor(std::log10(v)));
    // For 37 the magnitude is 10 and the first step that reaches it is 4, so the axis ends at 40
    // with ticks 10 apart; 130 gives 160. The tiny slack keeps a value that is already round, such
    // as 30, from being pushed to the next step by a rounding error.
    for (double step : {1.0, 1.2, 1.6, 2.0, 2.4, 3.0, 4.0, 5.0, 6.0, 8.0, 10.0})
        if (step * magnitude >= v * (1 - 1e-9)) return step * magnitude;
    return 10 * magnitude;
}

// What the runner's report style leaves to a page of tables this wide.
constexpr std::string_view kBalanceStyle =
    "/* The balance report's own rules, after report.css. */\n"
    "table.balance td, table.balance th { white-space: nowrap; }\n"
    "main.detail img { max-width: 100%; height: auto; display: block; margin: 6px 0 18px; }\n"
    "main.detail .steps-table-wrap { margin-bottom: 18px; }\n";

// Leaves the svg element open: the caller adds its shapes and then the closing tag. The white
// background has to come first, since SVG paints in document order and it would cover anything
// before it.
std::string svg_open(int width, int height, const std::string& title) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) + "\" height=\"" +
           std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(width) + " " + std::to_string(height) +
           "\" font-family=\"sans-serif\" font-size=\"12\">\n<title>" + markup_text(title) + "</title>\n" +
           "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
}

// y is the text's baseline, not its top. The content is escaped but the attributes are not, so
// they must be passed as ready markup with their quotes.
std::string text(double x, double y, const std::string& content, const std::string& attributes = "") {
    return "<text x=\"" + n(x) + "\" y=\"" + n(y) + "\"" + (attributes.empty() ? "" : " " + attributes) + ">" +
           markup_text(content) + "</text>\n";
}

// The nested title is what a browser shows as a tooltip when the SVG is opened by itself; inside
// an img element of the page it does not appear.
std::string rect(double x, double y, double w, double h, const std::string& fill, const std::string& tip) {
    return "<rect x=\"" + n(x) + "\" y=\"" + n(y) + "\" width=\"" + n(w) + "\" height=\"" + n(h) + "\" fill=\"" + fill +
           "\"><title>" + markup_text(tip) + "</title></rect>\n";
}

std::string line(double x1, double y1, double x2, double y2, const std::string& stroke) {
    return "<line x1=\"" + n(x1) + "\" y1=\"" + n(y1) + "\" x2=\"" + n(x2) + "\" y2=\"" + n(y2) + "\" stroke=\"" +
           stroke + "\"/>\n";
}

// Both values are needed for a figure; with either one missing the vehicle counts as out of reach.
// One play of 2.5 minutes reads "2.5 min (1 play)".
std::string plays_text(const std::optional<int>& plays, const std::optional<double>& minutes) {
    if (!plays || !minutes) return "never";
    return fixed(*minutes, 1) + " min (" + std::to_string(*plays) + (*plays == 1 ? " play)" : " plays)");
}

}  // namespace

// Draws one group of bars for each level, in the order of the shape's lists rather than of the
// summaries. With 6 levels and 4 vehicles, the 888 pixels between the margins give groups of 148
// and bars of 29.6 pixels.
std::string win_rate_chart(const std::vector<PlayRow>& rows, const BalanceTables& tables) {
    const std::vector<LevelVehicleSummary>& summaries = tables.summaries;
    const SweepShape& shape = tables.shape;
    const int width = 960, left = 56, right = 16, top = 44, plot = 240;
    // Rounds up to whole rows of four: 4 vehicles take one row, 5 take two.
    const int legend_rows = int((shape.vehicles.size() + 3) / 4);
    const int height = top + plot + 44 + 22 * legend_rows + 8;
    // The lower limit of 1 here and in the next line avoids a division by zero for a sweep without
    // levels or vehicles, which then gives an empty chart.
    const double group = double(width - left - right) / double(std::max<std::size_t>(1, shape.levels.size()));
    const double bar = group * 0.8 / double(std::max<std::size_t>(1, shape.vehicles.size()));
    std::string out = svg_open(width, height, "Win rate per level");
    // The number of runs is claimed only when the rows fill the whole grid; otherwise some bars
    // may stand for fewer plays than others.
    const std::string runs =
        rows.size() == shape.plays() ? std::to_string(shape.runs) + " runs each" : "a part of the sweep's plays";
    out +=
        text(left, 24, "Win rate per level, a bar per vehicle (" + runs + ")", "font-size=\"15\" font-weight=\"bold\"");
    for (int pct = 0; pct <= 100; pct += 25) {
        // SVG's y grows downwards, so the percentage is taken off the plot's bottom edge: 25% lies
        // at 44 + 240 - 60 = 224.
        const double y = top + plot - plot * pct / 100.0;
        out += line(left, y, width - right, y, pct == 0 ? "#555555" : "#dddddd");
        out += text(left - 6, y + 4, std::to_string(pct) + "%", "text-anchor=\"end\" fill=\"#555555\"");
    }
    for (std::size_t li = 0; li < shape.levels.size(); ++li) {
        // The bars fill 80% of the group, so a tenth of it stays free on either side and keeps
        // neighbouring levels apart.
        const double x0 = left + group * double(li) + group * 0.1;
        std::string level_name;
        for (std::size_t vi = 0; vi < shape.vehicles.size(); ++vi) {
            const auto it = std::find_if(summaries.begin(), summaries.end(), [&](const LevelVehicleSummary& s) {
                return s.level == shape.levels[li] && s.vehicle == shape.vehicles[vi];
            });
            // A pair without a summary leaves its slot empty. The bar's x comes from the vehicle's
            // index, so the other vehicles keep their places in the group.
            if (it == summaries.end()) continue;
            level_name = it->level_name;
            // win_rate() is a share from 0 to 1 here, not a percentage: 0.75 gives a bar 180
            // pixels high.
            const double h = plot * it->win_rate();
            out +=
                rect(x0 + bar * double(vi), top + plot - h, std::max(1.0, bar - 1), h, kPalette[vi % 8],
                     "level " + std::to_string(it->level) + ", vehicle " + std::to_string(it->vehicle) + " " +
                         it->vehicle_name + ": won " + std::to_string(it->wins) + " of " + std::to_string(it->plays));
        }
        const double middle = left + group * (double(li) + 0.5);
        out += text(middle, top + plot + 16, "level " + std::to_string(shape.levels[li]), "text-anchor=\"middle\"");
        out += text(middle, top + plot + 31, level_name, "text-anchor=\"middle\" fill=\"#555555\" font-size=\"11\"");
    }
    const int legend_top = top + plot + 48;
    // The legend takes its colours by the same index modulo 8 as the bars, so the two agree; a
    // ninth vehicle shares the first one's colour. The sixth vehicle, index 5, stands in the
    // second column of the second row.
    for (std::size_t vi = 0; vi < shape.vehicles.size(); ++vi) {
        const double x = left + double(vi % 4) * 220.0, y = legend_top + 22.0 * double(vi / 4);
        std::string name;
        // The name comes from the first play with this vehicle. A vehicle that no row has played
        // keeps an empty name and is listed by its number alone.
        for (const PlayRow& row : rows)
            if (row.play.vehicle == shape.vehicles[vi]) {
                name = row.vehicle_name;
                break;
            }
        out += rect(x, y, 14, 14, kPalette[vi % 8], name);
        out += text(x + 20, y + 12, "vehicle " + std::to_string(shape.vehicles[vi]) + " " + name);
    }
    return out + "</svg>\n";
}

// Gives each vehicle a row with two bars, without and with videos, on one common time axis so that
// they can be compared by length.
std::string afford_chart(const BalanceTables& tables) {
    const int width = 960, left = 230, right = 180, top = 64, row_height = 40;
    // Without an economy the chart is still a valid image, just a low one that states the reason,
    // so the page can show afford.svg in either case.
    if (!tables.economy) {
        std::string out = svg_open(width, 72, "Minutes of play to afford each vehicle");
        out += text(16, 24, "Minutes of play a new player needs to afford each vehicle",
                    "font-size=\"15\" font-weight=\"bold\"");
        return out + text(16, 52, "No economy: " + tables.no_economy, "fill=\"#555555\"") + "</svg>\n";
    }
    const Economy& e = *tables.economy;
    const int count = int(e.vehicles.size());
    const int height = top + row_height * std::max(1, count) + 36;
    double most = 0;
    // The longest time of either kind sets the scale. Vehicles that are never affordable have no
    // minutes and do not stretch it.
    for (const Affordance& a : e.vehicles) {
        if (a.minutes) most = std::max(most, *a.minutes);
        if (a.video_minutes) most = std::max(most, *a.video_minutes);
    }
    // This is above zero even when no vehicle can be afforded, so the divisions by it below hold.
    const double scale_max = nice_ceiling(most);
    const double span = width - left - right;
    std::string out = svg_open(width, height, "Minutes of play to afford each vehicle");
    out += text(16, 24, "Minutes of play a new player needs to afford each vehicle",
                "font-size=\"15\" font-weight=\"bold\"");
    out += rect(16, 36, 14, 12, "#4e79a7", "without videos") + text(36, 47, "without rewarded videos");
    out += rect(216, 36, 14, 12, "#a0cbe8", "with videos") + text(236, 47, "with the result dialog's rewarded video");
    for (int k = 0; k <= 4; ++k) {
        const double x = left + span * k / 4.0;
        out += line(x, top - 6, x, top + row_height * count, k == 0 ? "#555555" : "#dddddd");
        // On a short axis whole numbers would repeat: an end of 2 has ticks at 0.5 and 1.5. From 4
        // up the ticks are at least a minute apart and need no decimals.
        out += text(x, top + row_height * count + 16, fixed(scale_max * k / 4.0, scale_max < 4 ? 1 : 0) + " min",
                    "text-anchor=\"middle\" fill=\"#555555\"");
    }
    for (int i = 0; i < count; ++i) {
        const Affordance& a = e.vehicles[std::size_t(i)];
        const double y = top + row_height * i;
        out += text(left - 8, y + 16, "vehicle " + std::to_string(a.vehicle) + " " + a.name, "text-anchor=\"end\"");
        out += text(left - 8, y + 31, "price " + std::to_string(a.price), "text-anchor=\"end\" fill=\"#555555\"");
        // The two calls below place 14-pixel bars at 4 and 20 within the 40-pixel row. Without
        // minutes no bar is drawn, and the label stands in red at the axis instead of after the
        // bar's end.
        const auto bar = [&](const std::optional<double>& minutes, const std::optional<int>& plays, double dy,
                             const char* colour, const char* how) {
            const std::string label = plays_text(plays, minutes);
            // The span is 960 - 230 - 180 = 550 pixels, so 30 minutes on an axis up to 40 give
            // 412.5. The wide right margin is room for the label after a bar of full length.
            const double w = minutes ? span * *minutes / scale_max : 0;
            if (minutes) out += rect(left, y + dy, std::max(w, 1.0), 14, colour, label + " " + how);
            out += text(left + w + 6, y + dy + 11, label,
                        std::string("fill=\"") + (minutes ? "#333333" : "#b00020") + "\"");
        };
        bar(a.minutes, a.plays, 4, "#4e79a7", "without videos");
        bar(a.video_minutes, a.video_plays, 20, "#a0cbe8", "with videos");
    }
    return out + "</svg>\n";
}

// write_balance_report makes the same call itself, so writing a report does not depend on this one
// having run.
void prepare_balance_report(const fs::path& dir) { prepare_report_folder(dir); }

// Writes everything the page refers to before the page itself. The rows feed the CSV and the
// totals, while the charts' bars and the page's tables come from the summaries and the economy, so
// both arguments must belong to the same sweep.
void write_balance_report(const fs::path& dir, const std::vector<PlayRow>& rows, const BalanceTables& tables,
                          const std::string& command_line) {
    prepare_report_folder(dir);
    const std::vector<LevelVehicleSummary>& summaries = tables.summaries;
    const SweepShape& shape = tables.shape;
    int wins = 0;
    for (const PlayRow& row : rows) wins += is_win(row.result.end) ? 1 : 0;
    // Goal and content are read from the first row and shown for the whole report, which takes it
    // that all rows share them. Without rows the goal reads "both" and the content stays empty.
    const std::string goal = rows.empty() ? "both" : goal_name(rows.front().goal);
    const std::string content = rows.empty() ? "" : rows.front().content;

    std::string csv = csv_header();
    for (const PlayRow& row : rows) csv += csv_line(row);
    write_report_file(dir / "plays.csv", csv);
    write_report_file(dir / "win_rate.svg", win_rate_chart(rows, tables));
    write_report_file(dir / "afford.svg", afford_chart(tables));
    // Of the runner's assets only the style sheet is copied, as it is the only one this page links
    // to.
    for (const ReportAsset& asset : report_assets())
        if (asset.name == "report.css") write_report_file(dir / "report.css", asset.bytes);
    write_report_file(dir / "balance.css", kBalanceStyle);

    // Escapes its value, so callers pass plain text and not markup. The flag only chooses the
    // class for number columns.
    const auto cell = [](const std::string& v, bool number = true) {
        return std::string(number ? "<td class=\"num\">" : "<td>") + markup_text(v) + "</td>";
    };
    const auto head = [](const std::string& v, bool number = true) {
        return std::string(number ? "<th class=\"num\">" : "<th>") + markup_text(v) + "</th>";
    };
    // The headings and the cells of each row below are matched by position alone: a column added,
    // moved or removed here needs the same change in the loop.
    std::string levels_table = "<tr>" + head("level") + head("vehicle", false) + head("plays") + head("won") +
                               head("time up") + head("wrecked") + head("won by checkpoints") + head("won by wrecks") +
                               head("finish s median") + head("p25–p75") + head("coins") + head("coins with video") +
                               head("rivals wrecked") + head("health left") + "</tr>\n";
    // mean_video_coins is what the video adds, not the total, so it is summed with the plain
    // coins: 120 and 60 show as 120 and 180. The win rate and the health are shares and are
    // multiplied by 100 for display.
    for (const LevelVehicleSummary& s : summaries)
        levels_table += "<tr>" + cell(std::to_string(s.level) + " " + s.level_name, false) +
                        cell(std::to_string(s.vehicle) + " " + s.vehicle_name, false) + cell(std::to_string(s.plays)) +
                        cell(fixed(100 * s.win_rate(), 0) + "%") + cell(std::to_string(s.time_up)) +
                        cell(std::to_string(s.wrecked)) + cell(std::to_string(s.by_checkpoints)) +
                        cell(std::to_string(s.by_wrecks)) + cell(fixed(s.median_time, 1)) +
                        cell(fixed(s.time_p25, 1) + "–" + fixed(s.time_p75, 1)) + cell(fixed(s.mean_coins, 0)) +
                        cell(fixed(s.mean_coins + s.mean_video_coins, 0)) +
                        cell(fixed(s.mean_rivals_wrecked, 1) + " of " + std::to_string(s.rivals)) +
                        cell(fixed(100 * s.median_health_share, 0) + "%") + "</tr>\n";
    std::string economy_section = "<h3>Economy</h3>\n";
    if (const std::optional<Economy>& e = tables.economy) {
        std::string economy_table = "<tr>" + head("vehicle", false) + head("price") + head("plays") + head("minutes") +
                                    head("plays with videos") + head("minutes with videos") + "</tr>\n";
        // A vehicle out of reach shows "never" under plays and a dash under minutes, so the word
        // is not repeated side by side.
        const auto count = [](const std::optional<int>& v) { return v ? std::to_string(*v) : std::string("never"); };
        const auto minutes = [](const std::optional<double>& v) { return v ? fixed(*v, 1) : std::string("—"); };
        for (const Affordance& a : e->vehicles)
            economy_table += "<tr>" + cell(std::to_string(a.vehicle) + " " + a.name, false) +
                             cell(std::to_string(a.price)) + cell(count(a.plays)) + cell(minutes(a.minutes)) +
                             cell(count(a.video_plays)) + cell(minutes(a.video_minutes)) + "</tr>\n";
        economy_section += "<p class=\"muted\">A new player (no coins, vehicle " +
                           std::to_string(e->vehicles.front().vehicle) + ", level " + std::to_string(e->start_level) +
                           ") plays on with the best vehicle they own and buys each vehicle as soon as they can pay "
                           "it; every figure is an expectation over the runs (docs/designing.md).</p>\n"
                           "<div class=\"steps-table-wrap\"><table class=\"steps balance\">\n" +
                           economy_table + "</table></div>\n";
    } else {
        economy_section += "<p class=\"muted\">None: " + markup_text(tables.no_economy) + ".</p>\n";
    }

    const std::string grid =
        std::to_string(shape.levels.size()) + " levels × " + std::to_string(shape.vehicles.size()) + " vehicles";
    // Stands next to the number of plays in the top bar. A full sweep reads like "6 levels × 4
    // vehicles × 10 runs"; a partial one reads "of 6 levels × 4 vehicles", without a run count
    // that would not hold.
    const std::string sweep =
        rows.size() == shape.plays() ? grid + " × " + std::to_string(shape.runs) + " runs" : "of " + grid;
    std::string page = "<!doctype html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
    page += std::string(kReportGeneratorMark) + "\n";
    // The policy forbids whatever it does not list, so scripts and inline styles have no effect
    // here and new looks belong in balance.css. Both 'self' and file: are named so that the page
    // works from a web server as well as opened from disk. balance.css is linked second, which
    // lets its rules win over equally specific ones of report.css.
    page +=
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<!-- The page reads files of its own folder only: nothing from a network, no script. -->\n"
        "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'self' file:; img-src "
        "'self' file:; base-uri 'none'; form-action 'none'\">\n"
        "<title>wreckfield balance — " +
        std::to_string(rows.size()) +
        " plays</title>\n<link rel=\"stylesheet\" href=\"report.css\">\n<link rel=\"stylesheet\" "
        "href=\"balance.css\">\n</head>\n<body>\n";
    // The test for empty rows avoids dividing zero by zero. With 45 wins in 60 plays the pill
    // reads "won 75%".
    page +=
        "<div class=\"app\">\n<header class=\"topbar\"><div class=\"brand\"><span class=\"logo\" "
        "aria-hidden=\"true\"></span>wreckfield <span class=\"brand-command\">balance</span></div>"
        "<div class=\"totals\"><span class=\"pill pill-plain\">" +
        markup_text(std::to_string(rows.size()) + " plays") + "</span><span class=\"pill pill-plain\">" +
        markup_text(sweep) + "</span><span class=\"pill pill-passed\">" +
        markup_text("won " + fixed(rows.empty() ? 0 : 100.0 * wins / double(rows.size()), 0) + "%") +
        "</span></div></header>\n";
    page +=
        "<section class=\"run-info\" aria-label=\"The run\"><dl class=\"facts\">"
        "<div><dt>autopilot goal</dt><dd>" +
        markup_text(goal) + "</dd></div><div><dt>content</dt><dd>" + markup_text(content) +
        "</dd></div><div><dt>command</dt><dd class=\"mono\">" + markup_text(command_line) +
        "</dd></div></dl></section>\n";
    page += "<main class=\"detail\">\n";
    // The image names here and in the next section must match the files written above; a renamed
    // chart would show only its alt text.
    page +=
        "<h3>Win rate per level</h3>\n<img src=\"win_rate.svg\" alt=\"The win rate of each level, a bar per "
        "vehicle\">\n";
    page +=
        "<h3>Time to afford each vehicle</h3>\n<img src=\"afford.svg\" alt=\"The minutes of play a new player "
        "needs to afford each vehicle, without and with rewarded videos\">\n";
    page += "<h3>Levels and vehicles</h3>\n<div class=\"steps-table-wrap\"><table class=\"steps balance\">\n" +
            levels_table + "</table></div>\n";
    // Added as it is, because it is finished markup whose texts were escaped when it was built.
    page += economy_section;
    page +=
        "<p class=\"muted\">Every play, one row each: <a href=\"plays.csv\">plays.csv</a>.</p>\n</main>\n</div>\n"
        "</body>\n</html>\n";
    // The page last: index.html is what makes the folder a report.
    write_report_file(dir / "index.html", page);
}

}  // namespace runner::balance
