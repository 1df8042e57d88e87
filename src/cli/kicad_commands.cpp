/*
 * Carries out the subcommands that exchange footprints with KiCad. Both exports take the same
 * path: load the data set, read its link file for the pitch, build the text in memory, and write
 * only then. What an export leaves out or warns about is told on err and does not change the exit
 * status; kCannotRead means the data set or its link file could not be read, 1 that the output
 * failed. The import only repacks the parsed command line and hands it on.
 */
#include "cli/kicad_commands.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "base/quote.h"
#include "cli/dataset.h"
#include "cli/kicad_import_command.h"
#include "cli/output.h"
#include "cli/paths.h"
#include "inspect/check.h"
#include "kicad/link_file.h"
#include "store/disk_copy.h"
#include "store/unit_geometry.h"

namespace korv {

namespace {

// The link file of the data set in folder and the sizes to export at: the pitch
// recorded there unless --pitch is given, a different one said on err. False after saying
// why the link file cannot be read.
bool kicad_link_of(const char* command, const Command& cmd, const DataFolder& folder,
                   LinkFile& link, FootprintSizes& sizes, std::ostream& err) {
    std::string error;
    if (!load_link_file(folder, link, error)) {
        err << "korvlib " << command << ": " << quoted_for_terminal(error) << "\n";
        return false;
    }
    // With 2.54 recorded and no --pitch, 2.54 replaces the pitch in cmd.sizes. With 2.54 recorded
    // and 2.5 asked for, 2.5 is used and the note names both. With no pitch recorded (0),
    // cmd.sizes stands as it came.
    sizes = cmd.sizes;
    if (link.pitch_mm > 0 && !sizes.pitch_given) {
        sizes.pitch_mm = link.pitch_mm;
    } else if (link.pitch_mm > 0 && std::fabs(link.pitch_mm - sizes.pitch_mm) > 1e-9) {
        err << "korvlib " << command << ": note: the pitch " << mm_text(sizes.pitch_mm)
            << " mm is not the " << mm_text(link.pitch_mm)
            << " mm the data set was imported with\n";
    }
    return true;
}

}  // namespace

int run_export_kicad(const Command& cmd, std::ostream& out, std::ostream& err) {
    // Resolved before the data set is loaded, so a relative path counts from the folder the
    // command was started in even if loading changes the working directory.
    const std::string folder = absolute_path(cmd.output);
    const std::unique_ptr<DataSet> data = load_data_in("export kicad", cmd.dir, err);
    if (!data) return kCannotRead;
    LinkFile link;
    FootprintSizes sizes;
    if (!kicad_link_of("export kicad", cmd, data->folder, link, sizes, err)) return kCannotRead;
    // ".pretty" is 7 characters long. The length is tested first because size() - 7 would wrap
    // around for a shorter path and compare would throw. The export goes on after the note.
    if (folder.size() < 7 || folder.compare(folder.size() - 7, 7, ".pretty") != 0) {
        err << "korvlib export kicad: note: KiCad takes a folder as a footprint library only "
               "when its name ends in .pretty\n";
    }
    const std::map<int, std::string> names = footprint_names(*data, &link);
    // The names are keyed by slot, so a unit missing from them would drop out of the export
    // unnoticed without this message.
    for (int s = 0; s < UINXMAX; ++s) {
        if (data->units.slot_in_use(s) && names.count(s) == 0) {
            err << "korvlib export kicad: unit " << s << " "
                << quoted_name(data->units.slot_name(s)) << " has no pins; no footprint for it\n";
        }
    }
    std::vector<ExportFile> files;
    files.reserve(names.size());
    for (const auto& [slot, name] : names) {
        const LinkedUnit* linked = linked_unit(link, data->units, slot);
        const std::vector<int> outside =
            slot_geometry(data->units, slot, sizes.pitch_mm).unreachable_pins();
        // The message names the first such pin and counts the rest: three pins starting with 15
        // give "pin 15 and 2 more". The footprint is exported all the same.
        if (!outside.empty()) {
            err << "korvlib export kicad: " << quoted_for_terminal(name) << ": pin "
                << outside.front()
                << (outside.size() > 1 ? " and " + std::to_string(outside.size() - 1) + " more"
                                       : std::string())
                << " outside the grid the pin editor reaches, so import kicad will not take "
                   "the footprint back\n";
        }
        const std::string overlap = linked ? std::string() : overlapping_pads(*data, slot, sizes);
        if (!overlap.empty())
            err << "korvlib export kicad: " << quoted_for_terminal(name) << ": "
                << quoted_for_terminal(overlap) << "\n";
        files.push_back({name + ".kicad_mod", kicad_footprint(*data, slot, name, sizes, linked)});
    }
    ExportOutcome outcome;
    // Without a folder there is nothing to replace, so a dry run counts each footprint as added
    // and leaves the disk alone. Otherwise write_export_files fills outcome, and is told whether
    // this is a dry run.
    if (cmd.dry_run && !path_exists(folder)) {
        for (const ExportFile& f : files) outcome.added.push_back(f.name);
    } else {
        std::string error;
        if (!cmd.dry_run && !make_folders(folder, error)) {
            err << "korvlib export kicad: cannot make the folder " << quoted_for_terminal(error)
                << "\n";
            return 1;
        }
        if (!write_export_files(folder, files, cmd.dry_run, outcome)) {
            err << "korvlib export kicad: " << quoted_for_terminal(outcome.failed) << "\n"
                << "korvlib export kicad: the footprints were not written\n";
            return 1;
        }
    }
    if (cmd.dry_run) {
        for (const std::string& n : outcome.replaced) {
            out << "korvlib export kicad: would replace "
                << quoted_for_terminal(join_path(folder, n)) << "\n";
        }
        for (const std::string& n : outcome.added) {
            out << "korvlib export kicad: would add " << quoted_for_terminal(join_path(folder, n))
                << "\n";
        }
    }
    out << "korvlib export kicad: "
        << plural(static_cast<long>(names.size()), "footprint", "footprints")
        << (cmd.dry_run ? " would be written" : "") << " in " << quoted_for_terminal(folder) << ": "
        << outcome.replaced.size() << " replaced, " << outcome.added.size() << " added";
    if (outcome.others > 0) {
        out << ", "
            << plural(static_cast<long>(outcome.others), "other footprint", "other footprints")
            << " left as they are";
    }
    out << (cmd.dry_run ? "; nothing was written (--dry-run)" : "") << "\n";
    // In a real run the footprints are written by now, yet the status is 1 when the report itself
    // could not be put out.
    return finish_standard_output("export kicad", out, err) ? 0 : 1;
}

int run_export_equ(const Command& cmd, std::ostream& out, std::ostream& err) {
    const bool to_stdout = is_standard_output(cmd.output);
    const std::string output = to_stdout ? std::string() : absolute_path(cmd.output);
    const std::unique_ptr<DataSet> data = load_data_in("export equ", cmd.dir, err);
    if (!data) return kCannotRead;
    LinkFile link;
    FootprintSizes sizes;
    if (!kicad_link_of("export equ", cmd, data->folder, link, sizes, err)) return kCannotRead;
    const EquText equ = equ_text(*data, cmd.library, &link);
    // These notes go to err because out may have to carry the text of the file.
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
    // Returns before the summary line, which would otherwise be mixed into the exported text.
    if (to_stdout) return write_standard_output("export equ", equ.text, out, err) ? 0 : 1;
    if (!write_output_file("export equ", output, data->folder.absolute(), equ.text, err)) return 1;
    out << "korvlib export equ: "
        << plural(static_cast<long>(equ.lines), "association", "associations") << " in "
        << quoted_for_terminal(output) << "\n";
    return finish_standard_output("export equ", out, err) ? 0 : 1;
}

int run_import_kicad_command(const Command& cmd, std::ostream& out, std::ostream& err) {
    // A pitch of 0.0 is passed when --pitch was not given. The values are matched by position, so
    // their order has to follow the parameter they initialise.
    return run_import_kicad({cmd.source, cmd.dir, cmd.sizes.pitch_given ? cmd.sizes.pitch_mm : 0.0,
                             cmd.unit_name, cmd.replace, cmd.dry_run},
                            out, err);
}

}  // namespace korv
