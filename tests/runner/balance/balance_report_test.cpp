// The balance report's charts with names that are not plain text: markup, control characters and
// bytes that are not UTF-8 (a merged CSV file holds whatever it was given) come out as text of a
// well-formed SVG document.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner/balance/balance_report.h"
#include "runner/balance/balance_table.h"

namespace {

using namespace runner::balance;

PlayRow play(int vehicle, const std::string& level_name, const std::string& vehicle_name) {
    PlayRow r;
    r.play = {1, vehicle, 1};
    r.level_name = level_name;
    r.vehicle_name = vehicle_name;
    r.price = vehicle == 1 ? 0 : 1000;
    r.content = "0123456789abcdef";
    r.result.end = LevelEnd::WonByWrecks;
    r.result.time = 60;
    r.result.coins = 400;
    r.result.video_coins = 800;
    r.result.rivals = 1;
    r.result.rivals_wrecked = 1;
    r.result.health_full = 100;
    r.result.health_left = 50;
    return r;
}

TEST(BalanceReport, NamesInTheChartsAreTextOfAWellFormedDocument) {
    const std::vector<PlayRow> rows = {play(1, "<script>alert('x')</script> & \"co\"", "car\x01\x1b[2J"),
                                       play(2, "<script>alert('x')</script> & \"co\"", "bad \xff\xfe byte")};
    const BalanceTables tables = balance_tables(rows, false);
    for (const std::string& svg : {win_rate_chart(rows, tables), afford_chart(tables)}) {
        SCOPED_TRACE(svg);
        EXPECT_EQ(svg.find("<script"), std::string::npos);
        EXPECT_EQ(svg.find("\xff"), std::string::npos);
        for (const char c : svg) EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\n' || c == '\t');
        EXPECT_NE(svg.find("car  [2J"), std::string::npos);
        EXPECT_NE(svg.find("bad \xef\xbf\xbd\xef\xbf\xbd byte"), std::string::npos);
    }
    EXPECT_NE(win_rate_chart(rows, tables).find("&lt;script&gt;alert('x')&lt;/script&gt; &amp; &quot;co&quot;"),
              std::string::npos);
}

}  // namespace
