#pragma once
// The HTML report of a run (docs/reports.md): a folder that opens from the file system in any
// current browser, with no server and no network. DIR/index.html is the page; beside it are its
// style and script (report.css, report.js), the format's schema (report.schema.json), and the
// data as script files the page loads (a browser refuses to fetch files from a page opened from
// the file system, but runs scripts): data/run.js holds the run and the index of its scripts,
// data/script-NNNN.js one script each. Pictures are files inside DIR that the data names.
//
// A writer is made when the run starts, given each script's data as it is done (its file is
// written then, so a run of hundreds of scripts keeps only their summaries), and finished with
// the run's data, which writes the page: until then DIR holds no index.html, so a run that stops
// leaves no report that looks whole. Every file goes in whole or not at all, and only ever
// replaces a file: a folder or device at one of the report's names is refused, and so is a DIR
// whose index.html is not a report of this program's (a mistyped DIR loses no page of another).

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "runner/report/report_data.h"

namespace runner {

class HtmlReportWriter {
public:
    // Makes DIR and DIR/data when missing. Throws std::runtime_error naming the path when DIR
    // cannot be made or holds another program's index.html.
    explicit HtmlReportWriter(std::filesystem::path dir);

    const std::filesystem::path& dir() const { return m_dir; }
    // Scripts added so far.
    std::size_t scripts() const { return m_summaries.size(); }

    // Checks and completes the next script's data (report_data.h) and writes its data file.
    // Throws std::invalid_argument for data the format does not allow (nothing is written then),
    // std::runtime_error for a file that cannot be written.
    void add_script(nlohmann::json script);

    // Checks the run's data, writes data/run.js and the page, and removes the data files and
    // picture folders of scripts beyond this run's that an earlier report in DIR left. Throws as
    // add_script does, and std::logic_error when called twice.
    void finish(nlohmann::json run);

private:
    std::filesystem::path m_dir;
    nlohmann::json m_summaries = nlohmann::json::array();
    bool m_finished = false;
};

// The whole report at once: a writer, each script, then the run.
void write_html_report(const std::filesystem::path& dir, const nlohmann::json& run,
                       const std::vector<nlohmann::json>& scripts);

// A script of the data as the page loads it: `wfReport.<function>(<json>);`, the JSON with every
// '<' written as \u003c, so no text of the data can end a script element or open a comment.
std::string report_script_file(const char* function, const nlohmann::json& data);

// The data file of the index-th script (from 1), relative to DIR: "data/script-0001.js".
std::string script_data_file(std::size_t index);

// The folder of the index-th script's pictures (from 1), relative to DIR: "pictures/script-0001".
std::string script_pictures_folder(std::size_t index);

// Makes DIR's folder of the index-th script's pictures ready for a new run of it: the pictures an
// earlier report left there (its PNG files) are removed. Returns the folder relative to DIR.
std::string clear_script_pictures(const std::filesystem::path& dir, std::size_t index);

// What the head of every page of this program's reports carries, so a report can tell its own
// index.html from another's.
inline constexpr std::string_view kReportGeneratorMark = "<meta name=\"generator\" content=\"wreckfield report\">";

// For the program's other reports (the balance report): makes DIR when missing, and refuses it
// (std::runtime_error naming it) when it cannot be made or holds an index.html that is not a
// report of this program's.
void prepare_report_folder(const std::filesystem::path& dir);
// Writes a file of a report whole or not at all, as the writer does its own; std::runtime_error
// naming the file when it cannot, or when a folder or device is at its name.
void write_report_file(const std::filesystem::path& file, std::string_view bytes);

}  // namespace runner
