#pragma once
// The files of the report's page (runner/report/html/), built into the program: the build turns
// each into bytes of a generated source (runner/report/html/embed_assets.cmake), so a report needs
// nothing beside the program to be written.

#include <span>
#include <string_view>

namespace runner {

struct ReportAsset {
    std::string_view name;   // the source file's name: "report.html", "report.js", ...
    std::string_view bytes;  // its contents, byte for byte
};

// Every file of the page, in the order of their names.
std::span<const ReportAsset> report_assets();

}  // namespace runner
