// Loading and saving the largest files the formats allow, each beside a plain read or
// write of the same bytes in the same run. Each file is loaded once at start-up, and a
// load should take under 1 ms; a save is measured beside a plain write of the same bytes
// that is flushed to disk and renamed in place the same way.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "beside.h"
#include "store/dataset.h"
#include "store/disk_copy.h"
#include "store/folder.h"
#include "store/library.h"
#include "store/unit_store.h"
#include "temp_dir.h"

namespace {

using namespace korv;
using bench::InTempDir;

// The stores that the three files fill.
struct Rig {
    std::unique_ptr<DataSet> data = std::make_unique<DataSet>();
    UnitStore* units = &data->units;
    Library* library = &data->library;
};

void write_plain(const char* name, const std::string& bytes) {
    std::FILE* f = std::fopen(name, "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// The plain read: the file work every loader does and nothing else. Open, learn the size,
// read the whole file into a buffer of that size (one byte more, to see the end), close.
std::unique_ptr<char[]> read_plain(const char* name, std::size_t& size) {
    const int fd = ::open(name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) std::abort();
    struct stat st {};
    if (::fstat(fd, &st) != 0) std::abort();
    const std::size_t cap = static_cast<std::size_t>(st.st_size) + 1;
    auto buf = std::make_unique_for_overwrite<char[]>(cap);
    size = 0;
    for (;;) {
        const ssize_t n = ::read(fd, buf.get() + size, cap - size);
        if (n <= 0) break;
        size += static_cast<std::size_t>(n);
        if (size < cap) break;
    }
    ::close(fd);
    return buf;
}

// The plain safe write: a new file, flushed, renamed over the old.
void write_synced(const char* name, const std::string& bytes) {
    const std::string tmp = std::string(name) + ".plain";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
    ::fsync(fd);
    ::close(fd);
    ::rename(tmp.c_str(), name);
}

// The largest library: 1,997 entries of 15-character names.
std::string largest_library() {
    Rig rig;
    TextReader empty;
    empty.open_bytes("1\r\n");
    rig.library->lib_load_from(empty);
    for (int n = 1; n < SYMMAX - 1; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "PART%011d", n);
        rig.library->add_entry({CAMPAT, static_cast<int16_t>(n % 1000), name});
    }
    return rig.library->lib_file_bytes();
}

// Units that fill the store: 63 of 255 pins and one of 62 (32,766 bytes), pins at
// positions of two and three digits.
std::string fullest_units() {
    Rig rig;
    UnitStore& u = *rig.units;
    u.clear_units();
    for (int s = 0; s < 64; ++s) {
        UNITREC r{};
        r.NUM = s < 63 ? 255 : 62;
        for (int k = 0; k < r.NUM; ++k) {
            r.LOC[static_cast<std::size_t>(k)] = {static_cast<uint8_t>(k % 120),
                                                  static_cast<uint8_t>(k % 80)};
        }
        u.put_unit(static_cast<int16_t>(s * 15), unitrec_to_bytes(r));
    }
    u.set_unit_count(64);
    return u.unit_file_bytes();
}

// All 1,000 slots named with 12 characters.
std::string fullest_names() {
    Rig rig;
    UnitStore& u = *rig.units;
    for (int s = 0; s < UINXMAX; ++s) {
        char name[13];
        std::snprintf(name, sizeof name, "UNIT%08d", s);
        u.set_name_entry(s, {name, 0});
    }
    u.set_unit_count(u.units_in_use());
    return u.uname_file_bytes();
}

enum class File { library, units, names };

const char* file_name(File f) {
    switch (f) {
        case File::library:
            return "tezo.lib";
        case File::units:
            return "tezo.unt";
        case File::names:
            return "tezo.nam";
    }
    return "";
}

const std::string& file_bytes(File f) {
    static const std::string lib = largest_library();
    static const std::string unt = fullest_units();
    static const std::string nam = fullest_names();
    switch (f) {
        case File::library:
            return lib;
        case File::units:
            return unt;
        case File::names:
            return nam;
    }
    return lib;
}

bool load(Rig& rig, File f) {
    switch (f) {
        case File::library:
            return rig.data->load_library();
        case File::units:
            return rig.data->load_units();
        case File::names:
            return rig.data->load_names();
    }
    return false;
}

bool save(Rig& rig, File f) {
    switch (f) {
        case File::library:
            return rig.data->save_library();
        case File::units:
            return rig.data->save_unit_file();
        case File::names:
            return rig.data->save_name_file();
    }
    return false;
}

void BM_PlainRead(benchmark::State& state, File f) {
    InTempDir dir;
    const std::string& bytes = file_bytes(f);
    write_plain(file_name(f), bytes);
    for (auto _ : state) {
        std::size_t size = 0;
        auto buf = read_plain(file_name(f), size);
        benchmark::DoNotOptimize(buf.get());
        benchmark::ClobberMemory();
        if (size != bytes.size()) state.SkipWithError("short read");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void BM_Load(benchmark::State& state, File f) {
    InTempDir dir;
    Rig rig;
    const std::string& bytes = file_bytes(f);
    write_plain(file_name(f), bytes);
    for (auto _ : state) {
        if (!load(rig, f)) state.SkipWithError("load failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void BM_PlainSyncedWrite(benchmark::State& state, File f) {
    InTempDir dir;
    const std::string& bytes = file_bytes(f);
    for (auto _ : state) write_synced(file_name(f), bytes);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void BM_Save(benchmark::State& state, File f) {
    InTempDir dir;
    Rig rig;
    const std::string& bytes = file_bytes(f);
    write_plain(file_name(f), bytes);
    if (!load(rig, f)) state.SkipWithError("load failed");
    for (auto _ : state) {
        if (!save(rig, f)) state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

// The bytes of a file, formatted in memory only (what a save costs before the disk).
void BM_FormatOnly(benchmark::State& state, File f) {
    InTempDir dir;
    Rig rig;
    write_plain(file_name(f), file_bytes(f));
    load(rig, f);
    for (auto _ : state) {
        switch (f) {
            case File::library:
                benchmark::DoNotOptimize(rig.library->lib_file_bytes());
                break;
            case File::units:
                benchmark::DoNotOptimize(rig.units->unit_file_bytes());
                break;
            case File::names:
                benchmark::DoNotOptimize(rig.units->uname_file_bytes());
                break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file_bytes(f).size()));
}

void BM_Memcpy(benchmark::State& state, File f) {
    const std::string& bytes = file_bytes(f);
    std::string copy(bytes.size(), '\0');
    for (auto _ : state) {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

#define STORE_BENCH(fn)                                   \
    BENCHMARK_CAPTURE(fn, library_1998, File::library);   \
    BENCHMARK_CAPTURE(fn, units_full_store, File::units); \
    BENCHMARK_CAPTURE(fn, names_1000, File::names)

STORE_BENCH(BM_Memcpy);
STORE_BENCH(BM_PlainRead);
STORE_BENCH(BM_Load);
STORE_BENCH(BM_FormatOnly);
STORE_BENCH(BM_PlainSyncedWrite);
STORE_BENCH(BM_Save);

}  // namespace

KORV_BESIDE(BM_Load, BM_PlainRead);
KORV_BESIDE(BM_Save, BM_PlainSyncedWrite);
KORV_BESIDE(BM_FormatOnly, BM_Memcpy);
