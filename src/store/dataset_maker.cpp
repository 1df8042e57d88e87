/*
 * Turns a folder into a data set, either from the four template files or by copying the demo tree.
 * Shipped folders are looked for relative to the program's path, and a template counts only when
 * all four files are there. A new set is made in a fixed order: the whole template is read into
 * memory, the target folder is made, data files already in it are looked for, and only then are
 * new ones created. A refusal before that last step therefore leaves at most an empty new folder
 * behind. No state is kept between calls.
 */
#include "store/dataset_maker.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "base/file_writer.h"
#include "base/folders.h"
#include "base/quote.h"
#include "base/text.h"
#include "store/dataset.h"
#include "store/folder.h"
#include "store/system_file.h"
#include "store/textfile.h"

namespace korv {

namespace {

// Both paths are relative to the parent of the program's folder: shipped_candidates puts "/../" in
// front of them.
constexpr const char* kInstalledTemplate = "share/korvlib/template";
constexpr const char* kInstalledDemo = "share/korvlib/demo";
namespace fs = std::filesystem;

// The work folder of a system file's third line, when it is a folder inside the data
// folder ("err\" or "err/"); "" for the data folder itself or a path elsewhere.
std::string inner_work_folder(const std::string& sys_bytes) {
    // The bytes are parsed from memory, so the work folder is known without reading the new system
    // file back from disk.
    TextReader in;
    in.open_bytes(sys_bytes);
    SystemFile sys;
    sys.sys_load_from(in);
    std::string path = SystemFile::host_path(sys.WORKPATH);
    while (!path.empty() && path.back() == '/') path.pop_back();
    // Whatever passes is joined to the data folder and made there, so a path that could lead out
    // of it must stop here. The search for ".." is by text, not by path component: "../err" is
    // turned down, and so is a harmless "a..b".
    if (path.empty() || path[0] == '/' || path.find(':') != std::string::npos ||
        path.find("..") != std::string::npos) {
        return "";
    }
    return path;
}

// A shipped data set: installed beside the program, then in the source tree of a build
// that is not installed.
std::vector<std::string> shipped_candidates(const std::string& exe, const char* installed,
                                            const char* in_source) {
    std::vector<std::string> out;
    // With exe "/opt/bin/korvlib" the first candidate is "/opt/bin/../share/korvlib/template",
    // made absolute. An exe without a slash, such as the empty path of a failed own_program_path,
    // gives no installed candidate.
    const std::size_t slash = exe.rfind('/');
    if (slash != std::string::npos) {
        out.push_back(absolute_path(exe.substr(0, slash) + "/../" + installed));
    }
#ifdef KORV_SOURCE_DIR
    out.push_back(std::string(KORV_SOURCE_DIR) + "/" + in_source);
#else
    (void)in_source;
#endif
    return out;
}

}  // namespace

std::vector<std::string> template_candidates(const std::string& exe) {
    return shipped_candidates(exe, kInstalledTemplate, "examples/template");
}

std::string find_template(const std::vector<std::string>& candidates) {
    for (const std::string& dir : candidates) {
        bool whole = true;
        for (DataFile f : kDataFileOrder) {
            // Names are tested in their exact case, unlike in holds_data_file, because
            // init_data_set later opens the template files under these same exact names.
            if (!path_exists(join_path(dir, data_file_name(f)))) whole = false;
        }
        if (whole) return dir;
    }
    return "";
}

std::vector<std::string> demo_candidates(const std::string& exe) {
    return shipped_candidates(exe, kInstalledDemo, "examples/demo");
}

// Copies the files of the demo that dest does not hold yet (its source, in the source
// tree, stays there), the folders made as needed.
bool copy_demo(const std::string& source, const std::string& dest, std::string& error) {
    std::error_code ec;
    fs::create_directories(dest, ec);
    if (ec) {
        error = "cannot make the folder " + dest + ": " + ec.message();
        return false;
    }
    // One ec serves the whole walk. A failure to open or advance the iterator ends the loop and is
    // reported after it as a reading error, while a failure on a single entry returns from inside
    // with both paths named. Files copied before a failure stay in dest, and a later call passes
    // over them.
    for (auto it = fs::recursive_directory_iterator(source, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // The path below source is kept, so "source/a/b" lands at "dest/a/b".
        const fs::path rel = fs::relative(it->path(), source, ec);
        if (ec) break;
        const fs::path to = fs::path(dest) / rel;
        if (it->is_directory(ec)) {
            fs::create_directories(to, ec);
        } else if (it->is_regular_file(ec) && it->path().extension() != ".cpp" &&
                   !fs::exists(to, ec)) {
            fs::copy_file(it->path(), to, ec);
        }
        if (ec) {
            error =
                "cannot copy " + it->path().string() + " to " + to.string() + ": " + ec.message();
            return false;
        }
    }
    if (ec) {
        error = "cannot read " + source + ": " + ec.message();
        return false;
    }
    return true;
}

bool holds_data_file(const std::string& dir) {
    if (dir.empty() || !is_folder(dir)) return false;
    for (DataFile f : kDataFileOrder) {
        // The name that find_data_file_in gives back is no proof that the file is there, so
        // path_exists decides.
        if (path_exists(join_path(dir, find_data_file_in(dir, data_file_name(f))))) return true;
    }
    return false;
}

std::string own_program_path() {
    std::string buf(4096, '\0');
    // readlink writes no terminating zero and returns the length, so the buffer is cut to n below.
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0) return "";
    buf.resize(static_cast<std::size_t>(n));
    return buf;
}

int init_data_set(const std::string& dir, const std::string& template_dir, std::ostream& out,
                  std::ostream& err) {
    // Indexed by the value of DataFile, not by the position in kDataFileOrder, so those values
    // must stay within 0 to 3.
    std::string files[4];
    for (DataFile f : kDataFileOrder) {
        const std::string path = join_path(template_dir, data_file_name(f));
        if (!read_regular_file(path, DATA_FILE_MAX, files[static_cast<int>(f)])) {
            err << "korvlib init: the template file " << quoted_for_terminal(path)
                << " cannot be read\n";
            return 2;  // as every subcommand whose input cannot be read
        }
    }
    std::string error;
    if (!make_folders(absolute_path(dir), error)) {
        err << "korvlib init: cannot make the folder " << quoted_for_terminal(error) << "\n";
        return 1;
    }
    // The folder as the system names it, links resolved, as the operator finds it again.
    char* real = ::realpath(dir.c_str(), nullptr);
    if (real == nullptr) {
        err << "korvlib init: cannot enter " << quoted_for_terminal(dir) << ": "
            << std::strerror(errno) << "\n";
        return 1;
    }
    const std::string where = real;
    std::free(real);
    // The folder's name is the operator's and may hold any byte: messages show it quoted.
    const std::string shown = quoted_for_terminal(where);
    // Every data file found is gathered before refusing, so that one message names them all.
    std::string existing;
    for (DataFile f : kDataFileOrder) {
        const std::string found = find_data_file_in(where, data_file_name(f));
        if (path_exists(join_path(where, found))) {
            existing += (existing.empty() ? "" : ", ") + found;
        }
    }
    if (!existing.empty()) {
        err << "korvlib init: " << shown << " already holds " << quoted_for_terminal(existing)
            << "; nothing written (a data set is never overwritten)\n";
        return 1;
    }
    std::vector<std::string> made;
    for (DataFile f : kDataFileOrder) {
        const std::string path = join_path(where, data_file_name(f));
        std::string reason;
        if (!create_new_file(path, files[static_cast<int>(f)], 0666, reason)) {
            // Only paths that this call created are in made. If the third file fails, the first
            // two are removed, while whatever stands at the third name is left alone, as it may
            // belong to someone else.
            for (const std::string& m : made) ::unlink(m.c_str());
            err << "korvlib init: " << quoted_for_terminal(path) << ": " << reason
                << "; nothing written\n";
            return 1;
        }
        made.push_back(path);
    }
    out << "korvlib init: new data set in " << shown << ": " << data_file_name(DataFile::system)
        << ", " << data_file_name(DataFile::library) << " (the reserved words, no parts), "
        << data_file_name(DataFile::units) << " and " << data_file_name(DataFile::names)
        << " (no units)\n";
    const std::string work = inner_work_folder(files[static_cast<int>(DataFile::system)]);
    if (!work.empty() && !path_exists(join_path(where, work))) {
        // The data set is already complete here, so a failed mkdir changes neither the exit status
        // nor the files; only the line about error lists is left out. mkdir makes one level: for
        // "a/b" the folder "a" must already exist.
        if (::mkdir(join_path(where, work).c_str(), 0777) == 0) {
            out << "korvlib init: error lists (*.err) go in "
                << quoted_for_terminal(join_path(where, work)) << "/\n";
        }
    }
    // The path comes from realpath and is absolute, so the command does not depend on the
    // directory it is typed in.
    out << "Start the editor with: korvlib " << quoted_for_terminal(shell_word(where)) << "\n";
    return 0;
}

}  // namespace korv
