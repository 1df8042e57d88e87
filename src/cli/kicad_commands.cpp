#include "cli/kicad_commands.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "cli/dataset.h"
#include "cli/kicad_import.h"
#include "cli/output.h"
#include "cli/paths.h"
#include "inspect/check.h"
#include "store/safesave.h"

namespace korv {

int run_export_kicad(const Command& cmd, std::ostream& out, std::ostream& err) {
    const std::string folder = absolute_path(cmd.output);
    FolderVisit visit;
    const std::unique_ptr<DataSet> data = load_data_in("export kicad", cmd.dir, visit, err);
    if (!data) return kCannotRead;
    if (folder.size() < 7 || folder.compare(folder.size() - 7, 7, ".pretty") != 0) {
        err << "korvlib export kicad: note: KiCad takes a folder as a footprint library only "
               "when its name ends in .pretty\n";
    }
    const std::map<int, std::string> names = footprint_names(*data);
    for (int s = 0; s < UINXMAX; ++s) {
        if (data->units.slot_in_use(s) && names.count(s) == 0) {
            err << "korvlib export kicad: unit " << s << " "
                << quoted_name(data->units.slot_name(s)) << " has no pins; no footprint for it\n";
        }
    }
    std::vector<ExportFile> files;
    files.reserve(names.size());
    for (const auto& [slot, name] : names) {
        const std::string overlap = overlapping_pads(*data, slot, cmd.sizes);
        if (!overlap.empty()) err << "korvlib export kicad: " << name << ": " << overlap << "\n";
        files.push_back({name + ".kicad_mod", kicad_footprint(*data, slot, name, cmd.sizes)});
    }
    ExportOutcome outcome;
    if (cmd.dry_run && !path_exists(folder)) {
        for (const ExportFile& f : files) outcome.added.push_back(f.name);
    } else {
        std::string error;
        if (!cmd.dry_run && !make_folders(folder, error)) {
            err << "korvlib export kicad: cannot make the folder " << error << "\n";
            return 1;
        }
        if (!write_export_files(folder, files, cmd.dry_run, outcome)) {
            err << "korvlib export kicad: " << outcome.failed << "\n"
                << "korvlib export kicad: the footprints were not written\n";
            return 1;
        }
    }
    if (cmd.dry_run) {
        for (const std::string& n : outcome.replaced) {
            out << "korvlib export kicad: would replace " << join_path(folder, n) << "\n";
        }
        for (const std::string& n : outcome.added) {
            out << "korvlib export kicad: would add " << join_path(folder, n) << "\n";
        }
    }
    out << "korvlib export kicad: "
        << plural(static_cast<long>(names.size()), "footprint", "footprints")
        << (cmd.dry_run ? " would be written" : "") << " in " << folder << ": "
        << outcome.replaced.size() << " replaced, " << outcome.added.size() << " added";
    if (outcome.others > 0) {
        out << ", "
            << plural(static_cast<long>(outcome.others), "other footprint", "other footprints")
            << " left as they are";
    }
    out << (cmd.dry_run ? "; nothing was written (--dry-run)" : "") << "\n";
    return finish_standard_output("export kicad", out, err) ? 0 : 1;
}

int run_export_equ(const Command& cmd, std::ostream& out, std::ostream& err) {
    const bool to_stdout = is_standard_output(cmd.output);
    const std::string output = to_stdout ? std::string() : absolute_path(cmd.output);
    FolderVisit visit;
    const std::unique_ptr<DataSet> data = load_data_in("export equ", cmd.dir, visit, err);
    if (!data) return kCannotRead;
    const EquText equ = equ_text(*data, cmd.library);
    for (const std::string& name : equ.refused) {
        err << "korvlib export equ: the part name " << quoted_name(name)
            << " cannot be written in the file (a ' or a character outside printable ASCII); "
               "left out\n";
    }
    if (equ.without_unit > 0) {
        err << "korvlib export equ: "
            << plural(static_cast<long>(equ.without_unit), "entry", "entries")
            << " without a unit (or bound to a unit without pins) left out\n";
    }
    if (to_stdout) return write_standard_output("export equ", equ.text, out, err) ? 0 : 1;
    if (!write_output_file("export equ", output, absolute_path("."), equ.text, err)) return 1;
    out << "korvlib export equ: "
        << plural(static_cast<long>(equ.lines), "association", "associations") << " in " << output
        << "\n";
    return finish_standard_output("export equ", out, err) ? 0 : 1;
}

int run_import_kicad_command(const Command& cmd, std::ostream& out, std::ostream& err) {
    return run_import_kicad(cmd.source, cmd.dir, cmd.sizes.pitch_mm, cmd.dry_run, out, err);
}

}  // namespace korv
