/*
 * Moves the four data files between their folder and the stores. load first finishes an
 * interrupted save, then takes the files in kDataFileOrder and stops at the first failure;
 * load_file opens a file and hands the reader to the store's own parser. Saves turn a store into
 * bytes and replace the file through the folder. Loading or saving the library, names or units
 * leaves a record in a DiskCopy, which the changed-on-disk checks compare with the bytes now in
 * the folder. Recovery copies and discarded sets leave those records alone.
 */
#include "store/dataset.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <new>

#include "base/file_writer.h"
#include "base/quote.h"
#include "base/text.h"
#include "store/discarded.h"
#include "store/folder.h"

namespace korv {

namespace {

// One row of kTexts. Rows are picked by the enumerator's value, so they must stand in the order
// DataFile declares.
struct FileTexts {
    const char* loading;  // written before the load, followed by a line end
    const char* error;    // written when the file is not loaded, without a line end
};
// Console texts of start-up, as UTF-8, by DataFile.
constexpr FileTexts kTexts[] = {
    {"システム　ファイルローディング........", "[ ERROR ]  System File Not Found .. "},
    {"ライブラリファイルローディング........", "[ ERROR ]  Library File Not Found .. "},
    {"ユニット　ファイルローディング........", "[ ERROR ]  PartsUnit File Not Found .. "},
    {"ユニットネーム　ファイルローディング........", "[ ERROR ]  PartsName File Not Found .. "},
};

// The value indexes kTexts, the names in data_file_name and DataLayout::file_name, so a new or
// moved enumerator means changing those tables with it.
int index_of(DataFile f) {
    return static_cast<int>(f);
}

// One file of the four is enough for true: load_advice uses this to tell an incomplete set from a
// folder that holds none.
bool any_data_file_in(const std::string& folder) {
    for (DataFile f : kDataFileOrder) {
        struct stat st {};
        const std::string path = join_path(folder, find_data_file_in(folder, data_file_name(f)));
        if (::stat(path.c_str(), &st) == 0) return true;
    }
    return false;
}

}  // namespace

const std::string& data_file_name(DataFile f) {
    static const std::string names[] = {"tezo.sys", "tezo.lib", std::string(IDSTR) + ".unt",
                                        "tezo.nam"};
    return names[index_of(f)];
}

const char* data_file_loading_text(DataFile f) {
    return kTexts[index_of(f)].loading;
}

const char* data_file_error_text(DataFile f) {
    return kTexts[index_of(f)].error;
}

std::string LoadFailure::described(const std::string& folder) const {
    // The folder is the operator's and may hold any byte: shown quoted, as the reason is.
    const std::string path = quoted_for_terminal(join_path(folder, name));
    if (problem.line == 0) return path + ": " + quoted_for_terminal(problem.reason);
    return path + ":" + std::to_string(problem.line) + ": " + quoted_for_terminal(problem.reason);
}

std::optional<LoadFailure> DataSet::load(const std::function<void(DataFile)>& before_each,
                                         DataLayout* layout) {
    // A save that a kill cut short is finished first, so that what is loaded is the newest
    // version committed, the pair whole, and a later save finds the files as loaded.
    finish_saves();
    // load_names clears the table too, but it runs last; clearing here keeps old names from
    // surviving when an earlier file stops the load.
    units.clear_names();
    if (layout != nullptr) {
        *layout = DataLayout{};
        // Filled before the first file is read, so the caller has the four names even when the
        // load fails. It comes after finish_saves, which may change what the folder holds.
        for (DataFile f : kDataFileOrder) layout->file_name[index_of(f)] = file_name(f);
    }
    for (DataFile f : kDataFileOrder) {
        if (before_each) before_each(f);
        LoadProblem problem;
        bool loaded = false;
        switch (f) {
            case DataFile::system:
                loaded = load_system(&problem);
                break;
            case DataFile::library:
                loaded = load_library(&problem, layout ? &layout->library : nullptr);
                break;
            case DataFile::units:
                loaded = load_units(&problem, layout ? &layout->units : nullptr);
                break;
            case DataFile::names:
                loaded = load_names(&problem, layout ? &layout->names : nullptr);
                break;
        }
        // Returning here leaves the remaining files unread, while stores loaded earlier in this
        // call keep their new contents.
        if (!loaded) return LoadFailure{f, file_name(f), std::move(problem)};
    }
    return std::nullopt;
}

bool DataSet::load_file(DataFile f, LoadProblem* problem, DiskCopy* disk,
                        const std::function<bool(TextReader&)>& load) {
    // A shortage of memory (a name line of megabytes, say) is a failed load.
    try {
        TextReader in;
        const std::string& name = data_file_name(f);
        if (!in.open_in(folder.descriptor(), name)) {
            // Only a name that does not open is looked for in another case.
            const std::string found = folder.find(name);
            // find returns the name unchanged when it has nothing better, and a second try would
            // be pointless. If the folder holds only TEZO.LIB, the open of tezo.lib fails and this
            // one takes TEZO.LIB.
            if (found == name || !in.open_in(folder.descriptor(), found)) {
                return refuse_file(problem, in.refusal());
            }
        }
        // Recorded before parsing, so a file that opens but is then rejected by its loader still
        // counts as the version last seen. The system file passes no DiskCopy, as no save here
        // writes it.
        if (disk != nullptr) disk->seen_fingerprint(in.fingerprint());
        return load(in);
    } catch (const std::bad_alloc&) {
        return refuse(problem, 0, "does not fit into memory");
    }
}

bool DataSet::load_system(LoadProblem* problem) {
    return load_file(DataFile::system, problem, nullptr,
                     [&](TextReader& in) { return system.sys_load_from(in); });
}

bool DataSet::load_library(LoadProblem* problem, LibraryLayout* layout) {
    return load_file(DataFile::library, problem, &m_library_disk,
                     [&](TextReader& in) { return library.lib_load_from(in, problem, layout); });
}

bool DataSet::load_units(LoadProblem* problem, UnitFileLayout* layout) {
    // A failed load leaves no old data behind.
    units.clear_units();
    return load_file(DataFile::units, problem, &m_units_disk,
                     [&](TextReader& in) { return units.unit_load_from(in, problem, layout); });
}

bool DataSet::load_names(LoadProblem* problem, NameFileLayout* layout) {
    units.clear_names();
    return load_file(DataFile::names, problem, &m_names_disk,
                     [&](TextReader& in) { return units.uname_load_from(in, problem, layout); });
}

bool DataSet::save_file(DataFile f, const std::string& bytes, DiskCopy& disk, SaveReport* report) {
    const FileImage image{file_name(f), bytes};
    if (!folder.replace(std::span<const FileImage>(&image, 1), report)) return false;
    // Noted only after the replace succeeded. After a failed save the record still describes the
    // earlier version, and the changed-on-disk check goes on comparing with that.
    disk.seen(bytes);
    return true;
}

bool DataSet::save_library(SaveReport* report) {
    return save_file(DataFile::library, library.lib_file_bytes(), m_library_disk, report);
}

bool DataSet::save_unit_file(SaveReport* report) {
    return save_file(DataFile::units, units.unit_file_bytes(), m_units_disk, report);
}

bool DataSet::save_name_file(SaveReport* report) {
    return save_file(DataFile::names, units.uname_file_bytes(), m_names_disk, report);
}

bool DataSet::save_units(SaveReport* report, std::span<const FileImage> with) {
    // The name file first, as the old saves wrote it.
    std::vector<FileImage> files = {{file_name(DataFile::names), units.uname_file_bytes()},
                                    {file_name(DataFile::units), units.unit_file_bytes()}};
    // The extra files must go behind the pair: the code below takes files[0] as the names and
    // files[1] as the units.
    files.insert(files.end(), with.begin(), with.end());
    if (!folder.replace(files, report)) return false;
    m_names_disk.seen(files[0].bytes);
    m_units_disk.seen(files[1].bytes);
    return true;
}

// Answers true only on evidence of a difference. With no record yet, or a file that is missing,
// not regular or unreadable, it answers false, so false does not prove that the file is unaltered.
bool DataSet::changed(const DiskCopy& disk, DataFile f) const {
    if (!disk.known()) return false;
    const std::string name = file_name(f);
    struct stat st {};
    if (::fstatat(folder.descriptor(), name.c_str(), &st, 0) != 0 || !S_ISREG(st.st_mode)) {
        return false;
    }
    // A file past the bound is not one this program wrote or loaded.
    if (static_cast<uint64_t>(st.st_size) > DATA_FILE_MAX) return true;
    std::string bytes;
    if (!folder.read(name, DATA_FILE_MAX, bytes)) return false;
    return disk.changed_from(bytes);
}

bool DataSet::library_changed_on_disk() const {
    return changed(m_library_disk, DataFile::library);
}

bool DataSet::units_changed_on_disk() const {
    return changed(m_names_disk, DataFile::names) || changed(m_units_disk, DataFile::units);
}

bool DataSet::save_recovery(const std::vector<FileImage>& files, const std::string& suffix,
                            std::vector<std::string>& names, const std::string& elsewhere) const {
    std::vector<FileImage> images;
    names.clear();
    for (const FileImage& f : files) {
        const std::string name = f.path + suffix;
        images.push_back({elsewhere.empty() ? name : join_path(elsewhere, name), f.bytes});
        // The paths are collected before anything is written, so names is filled even when the
        // write fails; the return value alone tells whether the files exist.
        names.push_back(images.back().path);
    }
    // Without elsewhere the paths are names relative to the folder's descriptor; with it they are
    // full paths already, which replace_files takes without the folder.
    return elsewhere.empty() ? folder.replace(images) : replace_files(images);
}

bool DataSet::save_library_recovery(const std::string& suffix, std::vector<std::string>& names,
                                    const std::string& elsewhere) const {
    return save_recovery({{file_name(DataFile::library), library.lib_file_bytes()}}, suffix, names,
                         elsewhere);
}

bool DataSet::save_units_recovery(const std::string& suffix, std::vector<std::string>& names,
                                  const std::string& elsewhere) const {
    return save_recovery({{file_name(DataFile::names), units.uname_file_bytes()},
                          {file_name(DataFile::units), units.unit_file_bytes()}},
                         suffix, names, elsewhere);
}

std::string DataSet::recovery_suffix(bool library_too, bool units_too,
                                     const std::string& elsewhere) const {
    const std::vector<std::string> names = saved_files(library_too, units_too);
    // One suffix must be free for the whole group, so that files of one session carry the same
    // number. If only tezo.nam.rec exists, a units recovery skips ".rec" for both files and tries
    // ".rec2" next.
    for (int n = 1;; ++n) {
        const std::string suffix = n == 1 ? ".rec" : ".rec" + std::to_string(n);
        bool free = true;
        for (const std::string& name : names) {
            struct stat st {};
            // Neither check follows links, so even a link to a missing file makes its name count
            // as taken.
            const bool there = elsewhere.empty()
                                   ? folder.has(name + suffix)
                                   : ::lstat(join_path(elsewhere, name + suffix).c_str(), &st) == 0;
            if (there) free = false;
        }
        if (free) return suffix;
    }
}

std::vector<std::string> DataSet::recovery_files() const {
    const std::vector<std::string> names = saved_files(true, true);
    std::vector<std::string> found;
    for (const std::string& entry : folder.entries()) {
        for (const std::string& name : names) {
            const std::size_t n = name.size();
            // The data file's name matches in any case, but ".rec" must be lower case.
            // TEZO.LIB.rec2 has 13 characters, enough for 8 + 4, and leaves "2" for the digit test
            // below.
            if (entry.size() < n + 4 || !same_ignoring_case(entry.substr(0, n), name) ||
                entry.compare(n, 4, ".rec") != 0) {
                continue;
            }
            // An empty tail passes, since all_of is true for an empty range; that admits plain
            // ".rec". A tail such as ".bak" fails.
            const bool digits =
                std::all_of(entry.begin() + static_cast<std::ptrdiff_t>(n + 4), entry.end(),
                            [](char c) { return c >= '0' && c <= '9'; });
            if (digits) found.push_back(entry);
        }
    }
    std::sort(found.begin(), found.end());
    // unique drops only neighbouring duplicates, so it relies on the sort before it.
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

std::string DataSet::keep_discarded(std::string& error, std::string& system_problem) const {
    std::string sys_bytes;
    FileRefusal refusal;
    system_problem.clear();
    if (!folder.read(file_name(DataFile::system), DATA_FILE_MAX, sys_bytes, &refusal)) {
        // The set is kept all the same, for the changes it holds.
        system_problem = refusal.reason;
    }
    // Uses the standard names, not those found in the folder, so a set loaded from TEZO.LIB is
    // kept as tezo.lib.
    const std::vector<FileImage> files = {
        {data_file_name(DataFile::system), sys_bytes},
        {data_file_name(DataFile::library), library.lib_file_bytes()},
        {data_file_name(DataFile::names), units.uname_file_bytes()},
        {data_file_name(DataFile::units), units.unit_file_bytes()}};
    return keep_discarded_set(files, error);
}

bool DataSet::read_only() const {
    for (const std::string& name : saved_files(true, true)) {
        // The system file is not tested, because saved_files leaves it out. A missing file fails
        // the check as well and makes the set read-only.
        if (::faccessat(folder.descriptor(), name.c_str(), W_OK, 0) != 0) return true;
    }
    return false;
}

void DataSet::finish_saves() const {
    std::vector<std::string> group = saved_files(true, true);
    group.push_back(kLinkFileName);  // an import commits it with the unit pair
    folder.finish_and_clean(group);
}

// Looked up afresh at each call. Since saves use this name too, a set that came as TEZO.LIB is
// replaced under that name and gains no second file tezo.lib beside it.
std::string DataSet::file_name(DataFile f) const {
    return folder.find(data_file_name(f));
}

std::vector<std::string> DataSet::saved_files(bool library_too, bool units_too) const {
    std::vector<std::string> files;
    if (library_too) files.push_back(file_name(DataFile::library));
    if (units_too) {
        // Names before units, the same order save_units and save_units_recovery use.
        files.push_back(file_name(DataFile::names));
        files.push_back(file_name(DataFile::units));
    }
    return files;
}

std::string load_advice(const LoadFailure& failure, const std::string& folder) {
    if (!failure.problem.missing) {
        // Without a line number there is no place in the file to point to, so the advice to
        // correct it is given only for problems with a line.
        if (failure.problem.line == 0) return "korvlib: " + failure.described(folder);
        return "korvlib: " + failure.described(folder) + "; correct the file and start again";
    }
    const std::string path = quoted_for_terminal(join_path(folder, failure.name));
    // Turned into a shell word first, because the advice shows it inside a command to be typed,
    // and quoted for the terminal after that.
    const std::string dir = quoted_for_terminal(shell_word(folder));
    if (!any_data_file_in(folder)) {
        return "korvlib: " + path + " not found, there is no data set in " + dir +
               "; korvlib init " + dir + " creates a new data set";
    }
    return "korvlib: " + path + " not found; the data set in " + dir +
           " is incomplete: put the file back, or create a new data set in an empty folder "
           "with korvlib init DIR";
}

}  // namespace korv
