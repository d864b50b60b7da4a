/*
 * Builds a report folder in which index.html appears only once the data it needs is there.
 * HtmlReportWriter checks the folder when made, writes one data file per add_script while keeping
 * just a summary in m_summaries, and in finish writes the run's data, the assets, the page, and
 * then clears what a longer earlier run left. The length of m_summaries is also the script
 * numbering, and m_finished closes the writer to further calls. Each file goes through write_file,
 * which the free functions share with other reports.
 */
#include "runner/report/html_report.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <regex>
#include <stdexcept>
#include <system_error>

#include "runner/report/report_assets.h"

namespace runner {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kGeneratorMark = kReportGeneratorMark;

void refuse_non_file(const fs::path& file) {
    std::error_code ec;
    // symlink_status looks at the name itself, so a link is refused even when it points to a
    // regular file. A name that does not exist passes.
    const fs::file_status there = fs::symlink_status(file, ec);
    if (fs::exists(there) && !fs::is_regular_file(there))
        throw std::runtime_error("cannot write " + file.string() + ": it is there and is not a file");
}

// Writes `bytes` as `file`, whole or not at all: into a file beside it, then renamed over it.
void write_file(const fs::path& file, std::string_view bytes) {
    refuse_non_file(file);
    fs::path part = file;
    // += extends the file name without a separator: "run.js" becomes "run.js.part" in the same
    // folder, so the rename stays within one file system.
    part += ".part";
    refuse_non_file(part);
    {
        // Cleared so that a value left by some earlier call is not reported as the cause; if it is
        // still 0 after a failure, the general text is used.
        errno = 0;
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffer, so a full disk shows in the test below, before the rename
        // can replace a good file.
        out.close();
        if (!out) {
            const std::string why = errno ? std::strerror(errno) : "the write failed";
            std::error_code ec;
            fs::remove(part, ec);
            throw std::runtime_error("cannot write " + file.string() + ": " + why);
        }
    }
    std::error_code ec;
    fs::rename(part, file, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(part, ignored);
        throw std::runtime_error("cannot write " + file.string() + ": " + ec.message());
    }
}

void make_folder(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder, ec))
        throw std::runtime_error("cannot make the report's folder " + folder.string() + ": " +
                                 (ec ? ec.message() : std::string("a file is in the way")));
}

// Whether DIR/index.html, when there, is a report's: only then may a new report replace it.
void refuse_foreign_index(const fs::path& dir) {
    const fs::path index = dir / "index.html";
    std::error_code ec;
    const fs::file_status there = fs::symlink_status(index, ec);
    if (!fs::exists(there)) return;
    if (!fs::is_regular_file(there))
        throw std::runtime_error("cannot write a report into " + dir.string() + ": its index.html is not a file");
    std::ifstream in(index, std::ios::binary);
    // Only the first 4096 bytes are searched, so the page's generator tag must stay whole within
    // them. A shorter file is cut to what was read, and an empty one is refused because it has no
    // mark.
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    if (head.find(kGeneratorMark) == std::string::npos)
        throw std::runtime_error("cannot write a report into " + dir.string() +
                                 ": it holds an index.html that is not a wreckfield report (give an empty folder, "
                                 "or the folder of an earlier report)");
}

// The name the page's source file has in the report.
std::string output_name(std::string_view source) {
    return source == "report.html" ? "index.html" : std::string(source);
}

}  // namespace

void prepare_report_folder(const fs::path& dir) {
    make_folder(dir);
    refuse_foreign_index(dir);
}

void write_report_file(const fs::path& file, std::string_view bytes) { write_file(file, bytes); }

std::string report_script_file(const char* function, const nlohmann::json& data) {
    // Compact output with UTF-8 left as it is. The replace handler puts U+FFFD for invalid bytes,
    // where the default would throw and lose the report over one bad string.
    const std::string text = data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::string out = "wfReport.";
    out += function;
    out += '(';
    out.reserve(text.size() + 64);
    for (char ch : text) {
        if (ch == '<')
            out += "\\u003c";
        else
            out += ch;
    }
    out += ");\n";
    return out;
}

std::string script_data_file(std::size_t index) {
    char name[48];
    // Four digits are a minimum, not a limit: 7 gives script-0007.js and 12345 gives
    // script-12345.js. The buffer has room for the 20 digits of the largest 64-bit index.
    std::snprintf(name, sizeof name, "data/script-%04zu.js", index);
    return name;
}

std::string script_pictures_folder(std::size_t index) {
    char name[48];
    std::snprintf(name, sizeof name, "pictures/script-%04zu", index);
    return name;
}

namespace {

// Removes the PNG files (and those left half written) of one of the report's picture folders, and
// the folder once empty; a folder of the report's name that is a link or holds anything else keeps it.
void remove_pictures(const fs::path& folder) {
    std::error_code ec;
    if (!fs::is_directory(fs::symlink_status(folder, ec))) return;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if ((name.ends_with(".png") || name.ends_with(".png.part")) && entry.is_regular_file(ec) &&
            !entry.is_symlink(ec))
            fs::remove(entry.path(), ec);
    }
    fs::remove(folder, ec);  // only when empty
}

}  // namespace

std::string clear_script_pictures(const fs::path& dir, std::size_t index) {
    const std::string folder = script_pictures_folder(index);
    remove_pictures(dir / folder);
    return folder;
}

HtmlReportWriter::HtmlReportWriter(fs::path dir) : m_dir(std::move(dir)) {
    make_folder(m_dir);
    // Checked before the data folder is made, so a refused DIR gains nothing.
    refuse_foreign_index(m_dir);
    make_folder(m_dir / "data");
}

void HtmlReportWriter::add_script(nlohmann::json script) {
    if (m_finished) throw std::logic_error("the report of " + m_dir.string() + " is finished");
    // The summary is added last, so a script that is rejected or cannot be written uses up no
    // number, and the next one takes the same index and file name.
    const std::size_t index = m_summaries.size() + 1;
    const nlohmann::json complete = complete_script(std::move(script), index);
    const std::string file = script_data_file(index);
    write_file(m_dir / file, report_script_file("script", complete));
    m_summaries.push_back(script_summary(complete, file));
}

void HtmlReportWriter::finish(nlohmann::json run) {
    if (m_finished) throw std::logic_error("the report of " + m_dir.string() + " is finished already");
    const std::size_t count = m_summaries.size();
    const nlohmann::json complete = complete_run(std::move(run), m_summaries);
    write_file(m_dir / "data" / "run.js", report_script_file("run", complete));
    // The page last: index.html is what makes the folder a report.
    for (const ReportAsset& asset : report_assets())
        if (asset.name != "report.html") write_file(m_dir / output_name(asset.name), asset.bytes);
    for (const ReportAsset& asset : report_assets())
        if (asset.name == "report.html") write_file(m_dir / "index.html", asset.bytes);
    // Set only after the page is written: a finish that threw earlier leaves the writer open for
    // another try.
    m_finished = true;

    // Data files of scripts beyond this run's, from an earlier report in the folder.
    static const std::regex script_file(R"(script-(\d+)\.js)");
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(m_dir / "data", ec)) {
        const std::string name = entry.path().filename().string();
        std::smatch m;
        if (!std::regex_match(name, m, script_file) || !entry.is_regular_file(ec)) continue;
        // The length test keeps stoull within range, as the pattern accepts any number of digits.
        // After a run of 3 scripts, script-0004.js of an earlier run goes and script-0003.js
        // stays.
        if (m[1].length() < 10 && std::stoull(m[1].str()) > count) fs::remove(entry.path(), ec);
    }
    static const std::regex picture_folder(R"(script-(\d+))");
    // Without a pictures folder the iterator only sets ec and equals the end, so the loop does not
    // run.
    for (const auto& entry : fs::directory_iterator(m_dir / "pictures", ec)) {
        const std::string name = entry.path().filename().string();
        std::smatch m;
        if (!std::regex_match(name, m, picture_folder)) continue;
        if (m[1].length() < 10 && std::stoull(m[1].str()) > count) remove_pictures(entry.path());
    }
}

// The order of `scripts` gives the numbers, from 1. Each is copied into add_script, so the
// caller's data is unchanged; an exception from one ends the call before finish, and no new
// index.html is written.
void write_html_report(const fs::path& dir, const nlohmann::json& run, const std::vector<nlohmann::json>& scripts) {
    HtmlReportWriter writer(dir);
    for (const nlohmann::json& script : scripts) writer.add_script(script);
    writer.finish(run);
}

}  // namespace runner
