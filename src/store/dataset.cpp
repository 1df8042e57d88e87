#include "store/dataset.h"

#include <sys/stat.h>

#include "base/file_writer.h"
#include "base/text.h"
#include "store/folder.h"

namespace korv {

namespace {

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

int index_of(DataFile f) {
    return static_cast<int>(f);
}

bool any_data_file_here() {
    for (DataFile f : kDataFileOrder) {
        struct stat st {};
        if (::stat(find_data_file(data_file_name(f)).c_str(), &st) == 0) return true;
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
    const std::string path = join_path(folder, name);
    if (problem.line == 0) return path + ": " + problem.reason;
    return path + ":" + std::to_string(problem.line) + ": " + problem.reason;
}

std::optional<LoadFailure> DataSet::load(const std::function<void(DataFile)>& before_each,
                                         DataLayout* layout) {
    // A save that a kill cut short is finished first, so that what is loaded is the newest
    // version committed, the pair whole, and a later save finds the files as loaded.
    std::vector<std::string> group = saved_files(true, true);
    group.push_back(kLinkFileName);  // an import commits it with the unit pair
    finish_and_clean(group);
    units.clear_names();
    if (layout != nullptr) {
        *layout = DataLayout{};
        for (DataFile f : kDataFileOrder) {
            layout->file_name[index_of(f)] = find_data_file(data_file_name(f));
        }
    }
    for (DataFile f : kDataFileOrder) {
        if (before_each) before_each(f);
        LoadProblem problem;
        bool loaded = false;
        switch (f) {
            case DataFile::system:
                loaded = system.load_system_file(&problem);
                break;
            case DataFile::library:
                loaded = library.load_library_file(&problem, layout ? &layout->library : nullptr);
                break;
            case DataFile::units:
                loaded = units.load_unit_file(IDSTR, &problem, layout ? &layout->units : nullptr);
                break;
            case DataFile::names:
                loaded = units.load_name_file(&problem, layout ? &layout->names : nullptr);
                break;
        }
        if (!loaded) return LoadFailure{f, find_data_file(data_file_name(f)), std::move(problem)};
    }
    return std::nullopt;
}

std::vector<std::string> DataSet::saved_files(bool library, bool units, const std::string& folder) {
    const std::string prefix = folder.empty() ? std::string() : folder + "/";
    std::vector<std::string> files;
    if (library) files.push_back(prefix + Library::file_name());
    if (units) {
        files.push_back(prefix + UnitStore::name_file_name());
        files.push_back(prefix + UnitStore::unit_file_name(IDSTR));
    }
    return files;
}

std::string load_advice(const LoadFailure& failure, const std::string& folder) {
    if (!failure.problem.missing) {
        if (failure.problem.line == 0) return "korvlib: " + failure.described(folder);
        return "korvlib: " + failure.described(folder) + "; correct the file and start again";
    }
    const std::string path = join_path(folder, failure.name);
    const std::string dir = shell_word(folder);
    if (!any_data_file_here()) {
        return "korvlib: " + path + " not found, there is no data set in " + dir +
               "; korvlib init " + dir + " creates a new data set";
    }
    return "korvlib: " + path + " not found; the data set in " + dir +
           " is incomplete: put the file back, or create a new data set in an empty folder "
           "with korvlib init DIR";
}

}  // namespace korv
