// korvlib export kicad of 250, 500 and 1,000 units, as the command runs (the data set
// loaded, the footprints made and written), beside a plain program loop that writes the
// same files with the same flushes in the same run: each to a temporary name, its writing
// started at once, then each flushed and renamed, then the folder flushed. The way the
// footprints were written before (one careful replacement a file, which reads the folder
// and flushes it for every file) is measured beside them.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "beside.h"
#include "cli/cli.h"
#include "cli/dataset.h"
#include "cli/export.h"
#include "cli/paths.h"
#include "pattern_data_set.h"
#include "store/disk_copy.h"
#include "store/textfile.h"
#include "temp_dir.h"

namespace {

using namespace korv;
using bench::InTempDir;
using bench::write_pattern_data_set;

// A data set in folder data/ of count units, 12 pins each, as a full unit store has them.
void write_units(int count) {
    write_pattern_data_set(count, 0, "FP");
}

// The footprint files the export writes for the data set of data/.
std::vector<ExportFile> footprint_files() {
    std::string error;
    std::optional<DataFolder> folder = DataFolder::open("data", error);
    if (!folder) std::abort();
    auto data = std::make_unique<DataSet>();
    data->folder = std::move(*folder);
    if (data->load()) std::abort();
    std::vector<ExportFile> files;
    for (const auto& [slot, name] : footprint_names(*data)) {
        files.push_back(
            {name + ".kicad_mod", kicad_footprint(*data, slot, name, FootprintSizes{})});
    }
    return files;
}

void fresh_folder(const char* name) {
    std::filesystem::remove_all(name);
    std::filesystem::create_directory(name);
}

void BM_ExportKicad(benchmark::State& state) {
    InTempDir tmp;
    write_units(static_cast<int>(state.range(0)));
    const Command cmd = parse_command_line({"export", "kicad", "data", "-o", "out.pretty"});
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all("out.pretty");
        state.ResumeTiming();
        std::ostringstream out, err;
        if (run_command(cmd, out, err) != 0) std::abort();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The reference: the same bytes, the same flushes, nothing else.
void BM_PlainWriteSameFiles(benchmark::State& state) {
    InTempDir tmp;
    write_units(static_cast<int>(state.range(0)));
    const std::vector<ExportFile> files = footprint_files();
    for (auto _ : state) {
        state.PauseTiming();
        fresh_folder("out");
        state.ResumeTiming();
        std::vector<int> fds;
        for (const ExportFile& f : files) {
            const std::string tmp_name = "out/." + f.name + ".tmp";
            const int fd = ::open(tmp_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
            if (::write(fd, f.bytes.data(), f.bytes.size()) !=
                static_cast<ssize_t>(f.bytes.size())) {
                std::abort();
            }
            ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
            fds.push_back(fd);
        }
        for (int fd : fds) {
            ::fdatasync(fd);
            ::close(fd);
        }
        for (const ExportFile& f : files) {
            ::rename(("out/." + f.name + ".tmp").c_str(), ("out/" + f.name).c_str());
        }
        const int dfd = ::open("out", O_RDONLY | O_DIRECTORY);
        ::fsync(dfd);
        ::close(dfd);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// As the footprints were written before: the data file's careful replacement, one file
// at a time.
void BM_ExportOneReplacementAFile(benchmark::State& state) {
    InTempDir tmp;
    write_units(static_cast<int>(state.range(0)));
    const std::vector<ExportFile> files = footprint_files();
    for (auto _ : state) {
        state.PauseTiming();
        fresh_folder("out");
        state.ResumeTiming();
        for (const ExportFile& f : files) {
            if (!replace_file("out/" + f.name, f.bytes)) std::abort();
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_ExportKicad)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_PlainWriteSameFiles)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ExportOneReplacementAFile)
    ->Arg(250)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

KORV_BESIDE(BM_ExportKicad, BM_PlainWriteSameFiles);
