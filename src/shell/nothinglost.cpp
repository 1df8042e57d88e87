// Nothing of a session is lost: changes given up at the exit are kept as a set of data
// files, a save that fails leaves recovery files, and a data folder that takes no changes
// is told before the operator starts.
#include "base/quote.h"
#include "shell/main_menu.h"
#include "store/dataset.h"
#include "store/discarded.h"

namespace korv {

void MainMenu::keep_discarded() {
    // The whole set as the session had it, so that the editor runs on it as on any data
    // folder: the system file as it lies beside the others, the rest from memory.
    std::string error;
    std::string system_problem;
    const std::string folder = quoted_for_terminal(m_data.keep_discarded(error, system_problem));
    if (!system_problem.empty()) {
        // The set is kept all the same, for the changes it holds; what is missing is said.
        const std::string sys_name = m_data.file_name(DataFile::system);
        m_platform.error_write(
            "korvlib: " + quoted_for_terminal(m_data.folder.full_path(sys_name)) +
            " not kept with the discarded changes: " + quoted_for_terminal(system_problem) + "\n");
    }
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
        report.failed.empty() ? "?" : quoted_for_terminal(m_data.folder.full_path(report.failed));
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
    if (!m_data.read_only()) return;
    // Recovery files go beside the data files when the folder takes new files, else to the
    // backup folder.
    const std::string folder =
        quoted_for_terminal(m_data.folder.writable() ? m_data.folder.absolute() : backup_folder());
    const std::string text = "read-only: changes will go to " + folder;
    m_platform.console_write("[ NOTICE ]  " + text + "\n");
    m_platform.set_title_warning(text);
}

}  // namespace korv
