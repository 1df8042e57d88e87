// Nothing of a session is lost: changes given up at the exit are kept as a set of data
// files, a save that fails leaves recovery files, and a data folder that takes no changes
// is told before the operator starts.
#include <unistd.h>

#include <filesystem>

#include "base/quote.h"
#include "shell/main_menu.h"
#include "store/dataset.h"
#include "store/discarded.h"
#include "store/folder.h"
#include "store/safesave.h"
#include "store/textfile.h"

namespace korv {

namespace {

std::string absolute_path(const std::string& name) {
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::absolute(name, ec);
    return ec ? name : p.lexically_normal().string();
}

bool writable(const std::string& path) {
    return ::access(path.c_str(), W_OK) == 0;
}

}  // namespace

void MainMenu::keep_discarded() {
    // The whole set as the session had it, so that the editor runs on it as on any data
    // folder: the system file as it lies beside the others, the rest from memory.
    std::string sys_bytes;
    FileRefusal refusal;
    const std::string sys_name = find_data_file(data_file_name(DataFile::system));
    if (!read_regular_file(sys_name, DATA_FILE_MAX, sys_bytes, &refusal)) {
        // The set is kept all the same, for the changes it holds; what is missing is said.
        m_platform.error_write(
            "korvlib: " + quoted_for_terminal(absolute_path(sys_name)) +
            " not kept with the discarded changes: " + quoted_for_terminal(refusal.reason) + "\n");
    }
    const std::vector<FileImage> files = {
        {data_file_name(DataFile::system), sys_bytes},
        {data_file_name(DataFile::library), m_library.lib_file_bytes()},
        {data_file_name(DataFile::names), m_units.uname_file_bytes()},
        {data_file_name(DataFile::units), m_units.unit_file_bytes()}};
    std::string error;
    const std::string folder = quoted_for_terminal(keep_discarded_set(files, error));
    error = quoted_for_terminal(error);
    if (folder.empty()) {
        m_platform.console_write("[ ERROR ]  Discarded Changes Not Kept .. " + error + "\n");
        m_platform.error_write("korvlib: discarded changes not kept: " + error + "\n");
        return;
    }
    m_platform.console_write("[ NOTICE ]  Discarded Changes Kept .. " + folder + "\n");
}

void MainMenu::rescue_failed_save(const SaveReport& report) {
    // Names and reasons come from outside (the folder's name, the system): shown quoted.
    const std::string failed =
        quoted_for_terminal(absolute_path(report.failed.empty() ? "?" : report.failed));
    const std::string reason =
        report.reason.empty() ? "failed" : quoted_for_terminal(report.reason);
    m_platform.error_write("korvlib: " + failed + " not saved: " + reason + "\n");
    rescue();
    std::string kept;
    for (const std::string& rescued : m_rescued) {
        const std::string path = quoted_for_terminal(rescued);
        m_platform.error_write("korvlib: changes kept in " + path + "\n");
        kept += (kept.empty() ? " - kept in " : ", ") + path;
    }
    if (m_rescued.empty()) {
        m_platform.error_write("korvlib: no recovery file could be written\n");
    }
    m_platform.set_title_warning("not saved: " + failed + ": " + reason + kept);
}

void MainMenu::tell_read_only() {
    const std::vector<std::string> data = DataSet::saved_files(true, true);
    bool read_only = false;
    for (const std::string& name : data) {
        if (!writable(name)) read_only = true;
    }
    if (!read_only) return;
    // Recovery files go beside the data files when the folder takes new files, else to the
    // backup folder.
    const std::string folder =
        quoted_for_terminal(writable(".") ? absolute_path(".") : backup_folder());
    const std::string text = "read-only: changes will go to " + folder;
    m_platform.console_write("[ NOTICE ]  " + text + "\n");
    m_platform.set_title_warning(text);
}

}  // namespace korv
