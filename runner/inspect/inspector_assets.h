#pragma once
// The files of the inspector's page (runner/inspect/html/), built into the program as the report's
// page is (runner/report/report_assets.h); the page also takes the report's style and parts from
// report_assets().

#include <span>

#include "runner/report/report_assets.h"

namespace runner {

// Every file of runner/inspect/html/, in the order of their names.
std::span<const ReportAsset> inspector_assets();

}  // namespace runner
