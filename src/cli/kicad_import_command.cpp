#include "cli/kicad_import_command.h"

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <set>
#include <system_error>
#include <thread>

#include "base/careful_read.h"
#include "base/quote.h"
#include "cli/dataset.h"
#include "cli/export.h"
#include "cli/paths.h"
#include "kicad/kicad_import.h"
#include "kicad/link_file.h"
#include "store/disk_copy.h"
#include "store/textfile.h"

namespace korv {

namespace {

constexpr const char* kCommand = "korvlib import kicad";

// A path or name from outside as it is shown: as it is when it holds only printable
// characters, else quoted with its odd bytes as \xNN.
std::string shown_text(const std::string& s) {
    const bool plain = std::all_of(s.begin(), s.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u >= 32 && u < 127 && c != '"' && c != '\\';
    });
    return plain ? s : quoted_text(s);
}

std::string plural(long n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Bytes the records in use take in the unit store.
std::size_t store_bytes_in_use(const UnitStore& units) {
    std::size_t total = 0;
    for (int s = 0; s < UINXMAX; ++s) {
        if (const uint8_t* rec = units.record_of_slot(static_cast<int16_t>(s))) {
            total += unit_record_size(rec[0]);
        }
    }
    return total;
}

// The first library entry that names each slot.
std::map<int, int> slots_named_by_entries(const DataSet& data) {
    std::map<int, int> named;
    for (int n = SYSTEMSYM; n < data.library.next_entry(); ++n) {
        SYMREC r;
        r.PAT = -1;
        data.library.get_entry(static_cast<int16_t>(n), r);
        if (r.PAT >= 0 && r.PAT < UINXMAX) named.emplace(r.PAT, n);
    }
    return named;
}

// The one way this command writes the data set: the unit files, as the editor saves them
// at its exit question, then the link file. False with the reason in error.
bool save_import(DataSet& data, const LinkFile& link, std::string& error) {
    if (data.units_changed_on_disk()) {
        error = data_file_name(DataFile::units) + " or " + data_file_name(DataFile::names) +
                " changed on disk while the footprints were read; nothing was saved, run the "
                "import again";
        return false;
    }
    // The unit pair and the link file that records where the new units came from commit as
    // one group: a kill leaves all three old or all three new.
    const FileImage link_image[] = {{kLinkFileName, link_file_bytes(link)}};
    SaveReport report;
    if (!data.save_units(&report, link_image)) {
        error = report.failed.empty() ? std::string("the unit files could not be saved")
                                      : report.failed + " could not be written" +
                                            (report.reason.empty() ? "" : ": " + report.reason);
        if (!report.kept.empty()) error += "; its old bytes are kept in " + report.kept;
        return false;
    }
    return true;
}

struct Source {
    std::string path;   // absolute, for reading
    std::string shown;  // as the operator named it, for messages
    std::string file;   // the name of the .kicad_mod file
};

bool ends_with(const std::string& s, const char* tail) {
    const std::size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// The KiCad library a footprint file lies in: its folder's name without ".pretty".
std::string library_of(const std::string& file_path) {
    std::string folder =
        file_path.substr(0, file_path.rfind('/') == std::string::npos ? 0 : file_path.rfind('/'));
    const std::size_t slash = folder.rfind('/');
    if (slash != std::string::npos) folder = folder.substr(slash + 1);
    if (ends_with(folder, ".pretty")) folder.resize(folder.size() - 7);
    return folder;
}

// An open folder, closed when the object goes.
class OpenFolder {
  public:
    OpenFolder() = default;
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;
    ~OpenFolder() {
        if (m_fd >= 0) ::close(m_fd);
    }
    bool open(const std::string& path) {
        m_fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        return m_fd >= 0;
    }
    // The descriptor, or AT_FDCWD when none is open: paths are then taken as they are.
    int fd() const { return m_fd >= 0 ? m_fd : AT_FDCWD; }

  private:
    int m_fd = -1;
};

// The footprint files SOURCE names, and the folder they are read from when it is a folder
// (each file is then read by its name in it: no path is looked up again for each); false
// after saying why there are none.
bool footprint_files(const std::string& source, const std::string& shown,
                     std::vector<Source>& files, OpenFolder& folder, std::ostream& err) {
    struct stat st {};
    if (::stat(source.c_str(), &st) != 0) {
        err << kCommand << ": " << shown_text(shown) << ": " << std::strerror(errno) << "\n";
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        const std::size_t slash = source.rfind('/');
        files.push_back(
            {source, shown, slash == std::string::npos ? source : source.substr(slash + 1)});
        return true;
    }
    if (!folder.open(source)) {
        err << kCommand << ": " << shown_text(shown) << ": " << std::strerror(errno) << "\n";
        return false;
    }
    const int listed = ::dup(folder.fd());
    DIR* dir = listed < 0 ? nullptr : ::fdopendir(listed);
    if (dir == nullptr) {
        err << kCommand << ": " << shown_text(shown) << ": " << std::strerror(errno) << "\n";
        if (listed >= 0) ::close(listed);
        return false;
    }
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name.size() > 10 && name[0] != '.' && ends_with(name, ".kicad_mod")) {
            names.push_back(name);
        }
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    for (const std::string& n : names)
        files.push_back({join_path(source, n), join_path(shown, n), n});
    if (files.empty()) {
        err << kCommand << ": " << shown_text(shown)
            << " holds no footprint (no file NAME.kicad_mod)\n";
        return false;
    }
    return true;
}

const char* dry_run_word(bool dry_run, bool replacing) {
    if (replacing) return dry_run ? "would replace" : "replaced";
    return dry_run ? "would add" : "added";
}

std::string joined(const std::vector<std::string>& reasons) {
    std::string out;
    for (const std::string& r : reasons) out += (out.empty() ? "" : "; ") + r;
    return out;
}

// The processors this process may run on (those of its affinity), at least 1.
std::size_t processors_to_run_on() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0) {
        return std::max(1, CPU_COUNT(&set));
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

// What reading one footprint file gives, before anything of the data set is asked.
struct ReadFootprint {
    std::string bytes;
    bool read = false;    // the file could be read (else refused with the reason below)
    bool folder = false;  // it was a folder
    std::string why;      // why the text is no footprint
    std::optional<KicadFootprint> fp;
    PinPattern pattern;
    std::exception_ptr failure;  // what went wrong beyond a refusal, to be raised again
};

// Reads, parses and patterns a footprint file: the part of an import that is the same
// for every file, whatever the data set holds.
void read_footprint(int folder, const Source& f, double pitch_mm, ReadFootprint& r) {
    r.read = false;
    r.folder = false;
    r.why.clear();
    r.fp.reset();
    r.pattern = PinPattern{};
    r.failure = nullptr;
    try {
        r.read = read_regular_file_at(folder, folder == AT_FDCWD ? f.path : f.file, KICAD_MOD_MAX,
                                      r.bytes);
        if (!r.read) {
            r.folder = is_folder(f.path);
            return;
        }
        try {
            r.fp = read_kicad_footprint(r.bytes, r.why);
        } catch (const std::bad_alloc&) {
            r.why = "there is not enough memory to read it";
        }
        if (r.fp) r.pattern = footprint_pattern(*r.fp, pitch_mm);
    } catch (...) {
        r.failure = std::current_exception();
    }
}

// The footprint files read a few ahead of the one the import takes, by helper threads when
// there are enough files to be worth them (reading and parsing are most of an import, and
// each file is read alone); the import itself takes them one after another, in order, so
// what it says and writes is the same as when it reads them itself. At most kAhead files
// are held at once, each in a buffer of its own that is used again.
class ReadAhead {
  public:
    ReadAhead(int folder, const std::vector<Source>& files, double pitch_mm)
        : m_folder(folder), m_files(files), m_pitch_mm(pitch_mm) {
        const std::size_t cpus = processors_to_run_on();
        const std::size_t helpers = std::min<std::size_t>(
            {kMostHelpers, cpus > 1 ? cpus - 1 : 0, files.size() / kFilesPerHelper});
        if (helpers == 0) return;
        m_ready.assign(files.size(), false);
        try {
            for (std::size_t k = 0; k < helpers; ++k) m_helpers.emplace_back([this] { help(); });
        } catch (...) {
            // No thread to be had (or no room to keep it): the helpers there are read, and
            // when there are none the import reads each file itself.
        }
    }
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;
    ~ReadAhead() {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_room.notify_all();
        for (std::thread& t : m_helpers) t.join();
    }

    // File index read; valid until the next call. Files are taken in order, each once.
    ReadFootprint& take(std::size_t index) {
        ReadFootprint& r = m_slots[index % kAhead];
        if (m_helpers.empty()) {
            read_footprint(m_folder, m_files[index], m_pitch_mm, r);
        } else {
            std::unique_lock<std::mutex> lock(m_mutex);
            // The slot of the file before this one is free again for the helpers.
            m_taken = index;
            if (m_waiting_for_room > 0) m_room.notify_one();  // one more file may be read
            if (m_next <= index && m_helpers_left == 0) {
                // The helpers are gone (a thread could not be made): read it here.
                m_next = index + 1;
                lock.unlock();
                read_footprint(m_folder, m_files[index], m_pitch_mm, r);
                return r;
            }
            if (!m_ready[index]) {
                // Woken once the next few files are all read, rather than once for each.
                m_wait_from = index;
                m_wait_to = std::min(index + kBatch, m_files.size());
                m_waiting = true;
                m_done.wait(lock, [&] { return all_read(); });
                m_waiting = false;
            }
        }
        if (r.failure) std::rethrow_exception(r.failure);
        return r;
    }

  private:
    static constexpr std::size_t kAhead = 32;
    static constexpr std::size_t kMostHelpers = 3;
    static constexpr std::size_t kFilesPerHelper = 24;
    static constexpr std::size_t kBatch = 8;  // files the import waits for at once

    // Whether the files the import waits for are all read, under m_mutex.
    bool all_read() const {
        for (std::size_t i = m_wait_from; i < m_wait_to; ++i) {
            if (!m_ready[i]) return false;
        }
        return true;
    }

    void help() {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            ++m_helpers_left;
        }
        for (;;) {
            std::size_t index = 0;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                // A file is read when its slot is free: the file kAhead before it is taken.
                ++m_waiting_for_room;
                m_room.wait(lock, [&] {
                    return m_stop || m_next >= m_files.size() || m_next < m_taken + kAhead;
                });
                --m_waiting_for_room;
                if (m_stop || m_next >= m_files.size()) break;
                index = m_next++;
            }
            read_footprint(m_folder, m_files[index], m_pitch_mm, m_slots[index % kAhead]);
            bool waited_for = false;
            {
                const std::lock_guard<std::mutex> lock(m_mutex);
                m_ready[index] = true;
                waited_for = m_waiting && all_read();
            }
            if (waited_for) m_done.notify_one();
        }
        const std::lock_guard<std::mutex> lock(m_mutex);
        --m_helpers_left;
    }

    int m_folder;
    const std::vector<Source>& m_files;
    double m_pitch_mm;
    std::array<ReadFootprint, kAhead> m_slots;
    std::vector<std::thread> m_helpers;
    std::mutex m_mutex;
    std::condition_variable m_room;      // a slot became free, or the import ends
    std::condition_variable m_done;      // a file was read
    std::vector<bool> m_ready;           // by file, under m_mutex
    std::size_t m_next = 0;              // the next file to be claimed, under m_mutex
    std::size_t m_taken = 0;             // the file the import takes now, under m_mutex
    std::size_t m_helpers_left = 0;      // helpers still reading, under m_mutex
    std::size_t m_waiting_for_room = 0;  // helpers waiting for a free slot, under m_mutex
    bool m_waiting = false;  // the import waits for the files from m_wait_from, under m_mutex
    std::size_t m_wait_from = 0, m_wait_to = 0;
    bool m_stop = false;
};

}  // namespace

int run_import_kicad(const ImportOptions& options, std::ostream& out, std::ostream& err) {
    const std::string source = absolute_path(options.source);
    std::vector<Source> files;
    OpenFolder folder;
    if (!footprint_files(source, options.source, files, folder, err)) return 2;
    if (!options.name.empty() && files.size() != 1) {
        err << kCommand << ": --name names one unit, and " << shown_text(options.source)
            << " holds " << files.size() << " footprints; nothing was imported\n";
        return 2;
    }
    if (!options.name.empty()) {
        const std::string problem = unit_name_problem(options.name);
        if (!problem.empty()) {
            err << kCommand << ": --name: " << problem << "; nothing was imported\n";
            return 2;
        }
    }

    const std::unique_ptr<DataSet> data = load_data_in("import kicad", options.dir, err);
    if (!data) {
        err << kCommand << ": nothing was imported\n";
        return kCannotRead;
    }
    LinkFile link;
    std::string link_error;
    if (!load_link_file(data->folder, link, link_error)) {
        err << kCommand << ": " << quoted_for_terminal(link_error) << "; nothing was imported\n";
        return 2;
    }
    double pitch_mm = options.pitch_mm;
    if (pitch_mm <= 0) {
        pitch_mm = link.pitch_mm > 0 ? link.pitch_mm : kDefaultPitch_mm;
    } else if (link.pitch_mm > 0 && std::fabs(link.pitch_mm - pitch_mm) > 1e-9) {
        err << kCommand << ": note: the pitch " << mm_text(pitch_mm) << " mm is not the "
            << mm_text(link.pitch_mm) << " mm the data set was imported with\n";
    }
    if (link.units.empty() || link.pitch_mm <= 0) link.pitch_mm = pitch_mm;

    int added = 0;
    int refused = 0;
    std::map<std::string, int> names_taken;  // unit names in use, with their slots
    for (int s = 0; s < UINXMAX; ++s) {
        if (data->units.slot_in_use(s)) names_taken.emplace(data->units.slot_name(s), s);
    }
    const std::map<int, int> named = slots_named_by_entries(*data);
    std::set<int> skipped_said;
    // The lines of the error stream, kept until a line of the output goes out (so that on
    // one terminal both come in the order they were made) or until they fill 64 KiB: most
    // footprints of a library are refused, and a write for each cost more than the line.
    std::string err_lines;
    auto flush_err = [&]() {
        if (err_lines.empty()) return;
        err.write(err_lines.data(), static_cast<std::streamsize>(err_lines.size()));
        err.flush();
        err_lines.clear();
    };
    auto say_err = [&](const std::string& line) {
        err_lines += line;
        if (err_lines.size() >= (std::size_t{64} << 10)) flush_err();
    };
    // The lowest slot without a unit and without a record that no library entry names.
    auto free_slot = [&]() {
        for (int s = 0; s < UINXMAX; ++s) {
            if (data->units.slot_in_use(s) ||
                data->units.unit_position(static_cast<int16_t>(s)) != UNIT_NONE) {
                continue;
            }
            const auto it = named.find(s);
            if (it == named.end()) return s;
            if (skipped_said.insert(s).second) {
                SYMREC r;
                data->library.get_entry(static_cast<int16_t>(it->second), r);
                // Entries are numbered as the editor shows them, 1 for the first part.
                flush_err();
                out << kCommand << ": slot " << s << " skipped: library entry "
                    << it->second - (SYSTEMSYM - 1) << " " << quoted_text(r.WOD)
                    << " still names it\n";
            }
        }
        return -1;
    };
    ReadAhead ahead(folder.fd(), files, pitch_mm);
    for (std::size_t index = 0; index < files.size(); ++index) {
        const Source& f = files[index];
        auto refuse = [&](const std::string& why) {
            say_err(std::string(kCommand) + ": " + shown_text(f.shown) + ": refused: " + why +
                    "\n");
            ++refused;
        };
        ReadFootprint& read = ahead.take(index);
        if (!read.read) {
            refuse(read.folder ? "a folder, not a footprint file"
                               : "not a readable file of at most 8 MiB");
            continue;
        }
        if (!read.fp) {
            refuse("not a KiCad footprint: " + read.why);
            continue;
        }
        const KicadFootprint* const fp = &*read.fp;
        const PinPattern& pat = read.pattern;
        std::vector<std::string> reasons = pat.reasons;
        const std::string library = library_of(f.path);
        const std::string footprint =
            ends_with(f.file, ".kicad_mod") ? f.file.substr(0, f.file.size() - 10) : fp->name;
        // --replace: the unit that came from the same footprint.
        int slot = -1;
        std::string name;
        if (options.replace) {
            for (const auto& [s, u] : link.units) {
                if (u.library == library && u.footprint == footprint &&
                    linked_unit(link, data->units, s) != nullptr) {
                    slot = s;
                    name = u.name;
                }
            }
        }
        const bool replacing = slot >= 0;
        if (!replacing) {
            for (const auto& [s, u] : link.units) {
                if (u.library == library && u.footprint == footprint &&
                    linked_unit(link, data->units, s) != nullptr) {
                    reasons.push_back("it is unit " + std::to_string(s) + " " +
                                      quoted_text(u.name) +
                                      " already (--replace imports it into that unit again)");
                }
            }
        }
        if (!replacing && !options.name.empty()) {
            name = options.name;
            if (const auto it = names_taken.find(name); it != names_taken.end()) {
                reasons.push_back("a unit named " + quoted_text(name) + " is in slot " +
                                  std::to_string(it->second) + " already");
            }
        }
        if (!reasons.empty()) {
            refuse(joined(reasons));
            continue;
        }
        // Most footprints are refused: a name is made only for one that is taken.
        if (!replacing && options.name.empty()) {
            name = unit_name_from_footprint(
                footprint, [&](const std::string& n) { return names_taken.count(n) != 0; });
        }
        for (const std::string& line : pat.left_out) {
            say_err(std::string(kCommand) + ": " + shown_text(f.shown) + ": " + line + "\n");
        }
        if (!replacing) slot = free_slot();
        if (slot < 0) {
            refuse("every one of the " + std::to_string(UINXMAX) +
                   " unit slots is in use or named by a library entry");
            continue;
        }
        BYTETYP record{};
        record[0] = static_cast<uint8_t>(pat.pins.size());
        record[2] = static_cast<uint8_t>(slot & 0xFF);  // the head the pin editor stores
        for (std::size_t k = 0; k < pat.pins.size(); ++k) {
            record[8 + 2 * k] = pat.pins[k].X;
            record[9 + 2 * k] = pat.pins[k].Y;
        }
        const bool stored = replacing
                                ? data->units.put_unit(static_cast<int16_t>(slot), record)
                                : data->units.create_unit(static_cast<int16_t>(slot), name, record);
        if (!stored) {
            refuse("the unit store is full: its units take " +
                   std::to_string(store_bytes_in_use(data->units)) + " of " +
                   std::to_string(UNITMAX) + " bytes, and this one needs " +
                   std::to_string(unit_record_size(record[0])) + " more");
            continue;
        }
        LinkedUnit linked;
        linked.name = name;
        linked.library = library;
        linked.footprint = footprint;
        linked.origin_x_mm = pat.origin_x_mm;
        linked.origin_y_mm = pat.origin_y_mm;
        linked.pins = pat.pins;
        linked.original = std::move(read.bytes);  // read afresh for the next file
        link.units[slot] = std::move(linked);
        names_taken.emplace(name, slot);
        ++added;
        flush_err();
        out << kCommand << ": " << (dry_run_word(options.dry_run, replacing)) << " unit " << slot
            << " " << quoted_text(name) << " ("
            << plural(static_cast<long>(pat.pins.size()), "pin", "pins") << ") from "
            << shown_text(f.shown) << "\n";
    }
    flush_err();

    const std::string where = data->folder.absolute();
    std::string error;
    if (added > 0 && !options.dry_run && !save_import(*data, link, error)) {
        err << kCommand << ": " << quoted_for_terminal(error) << "\n"
            << kCommand << ": nothing was imported\n";
        return 2;
    }
    out << kCommand << ": " << plural(added, "unit", "units")
        << (options.dry_run ? " would be" : "") << " added to " << shown_text(where) << ", "
        << plural(refused, "footprint", "footprints") << " refused"
        << (options.dry_run ? "; nothing was written (--dry-run)" : "") << "\n";
    // A refused footprint is a finding, as an error of check is: 1, never a usage error's 2.
    return refused == 0 ? 0 : 1;
}

}  // namespace korv
