#include "cli/catalogue_command.h"

#include <sys/stat.h>

#include <ctime>
#include <memory>

#include "base/quote.h"
#include "base/run_time_module.h"
#include "catalogue/catalogue.h"
#include "catalogue/pdf_module.h"
#include "cli/cli.h"
#include "cli/dataset.h"
#include "cli/export.h"
#include "cli/init.h"
#include "cli/output.h"
#include "cli/paths.h"
#include "inspect/check.h"
#include "kicad/link_file.h"

namespace korv {

namespace {

// An entry of the catalogue's PDF module (cairo and CUPS), loaded the first time a PDF is
// written or printed; null with error set when the module or a library it needs is missing.
template <typename Entry>
Entry catalogue_entry(const char* name, std::string& error) {
    return reinterpret_cast<Entry>(
        open_module_entry(own_program_path(), kCatalogueModule, name, error));
}

// True when s ends with end (in lower case), ignoring the case of s.
bool ends_with(const std::string& s, const std::string& end) {
    if (s.size() < end.size()) return false;
    for (std::size_t i = 0; i < end.size(); ++i) {
        if (ascii_lower(s[s.size() - end.size() + i]) != end[i]) return false;
    }
    return true;
}

// The newest modification time of the data set's files (in folder), as
// local "YYYY-MM-DD HH:MM".
std::string files_date(const DataFolder& folder, const DataLayout& layout) {
    std::time_t newest = 0;
    for (const std::string& name : layout.file_name) {
        struct stat st {};
        if (!name.empty() && ::fstatat(folder.descriptor(), name.c_str(), &st, 0) == 0 &&
            st.st_mtime > newest) {
            newest = st.st_mtime;
        }
    }
    if (newest == 0) return "unknown";
    std::tm tm{};
    localtime_r(&newest, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &tm);
    return buf;
}

// One grid step of the data set of folder: the pitch its link file records (a set imported
// from KiCad), else the export's default, at which the units draw parts of 0.1 inch spacing
// at their real size. The same pitch export kicad writes at.
double data_set_pitch_mm(const DataFolder& folder) {
    LinkFile link;
    std::string error;
    if (load_link_file(folder, link, error) && link.pitch_mm > 0) return link.pitch_mm;
    return kDefaultPitch_mm;
}

// What the check finds unbound and unused, in its own words.
void add_check_findings(const DataSet& data, const DataLayout& layout, CatalogueSource& source) {
    for (const Finding& f : check_data_set(data, layout)) {
        if (f.check == "slot-empty" || f.check == "slot-out-of-range") {
            source.without_unit.push_back(f.message);
        } else if (f.check == "unit-unused") {
            source.unused_units.push_back(f.message);
        }
    }
}

}  // namespace

std::string catalogue_format(const std::string& format_option, const std::string& output,
                             bool print) {
    if (!format_option.empty()) return format_option;
    if (ends_with(output, "/") || ends_with(output, ".svg")) return "svg";
    if (ends_with(output, ".pdf")) return "pdf";
    if (ends_with(output, ".html") || ends_with(output, ".htm")) return "html";
    if (print && output.empty()) return "pdf";  // only printed
    return "";
}

int run_catalogue(const Command& cmd, std::ostream& out, std::ostream& err) {
    const char* command = "catalogue";
    const std::string format = catalogue_format(cmd.format, cmd.output, cmd.print);
    auto usage = [&](const std::string& what) {
        err << "korvlib catalogue: " << what << "\n" << usage_text();
        return 2;
    };
    if (format.empty()) {
        return usage(
            "say the format: -o FILE.pdf, FILE.svg, FILE.html or DIR/, or --format "
            "pdf|svg|html");
    }
    if (cmd.print && format != "pdf") return usage("--print prints the PDF, not " + format);
    if (cmd.paper != "a4" && format != "pdf") return usage("--paper sizes the PDF only");
    const bool folder = format == "svg" && ends_with(cmd.output, "/");
    const bool to_stdout = is_standard_output(cmd.output);
    const std::string output = to_stdout ? "" : absolute_path(cmd.output);

    DataLayout layout;
    const std::unique_ptr<DataSet> data = load_data_in(command, cmd.dir, err, &layout);
    if (!data) return kCannotRead;
    CatalogueSource source;
    source.folder = data->folder.absolute();
    source.date = files_date(data->folder, layout);
    source.pitch_mm = data_set_pitch_mm(data->folder);
    add_check_findings(*data, layout, source);
    const Catalogue catalogue = make_catalogue(*data, std::move(source));
    const std::string where = data->folder.absolute();

    if (folder) {
        std::vector<ExportFile> files;
        for (const CatalogueUnit& u : catalogue.units) {
            files.push_back({unit_svg_file_name(u.shape),
                             unit_svg(u.shape, catalogue.pitch_mm, SvgUse::document)});
        }
        std::string error;
        if (!make_folders(output, error)) {
            err << "korvlib catalogue: cannot make the folder " << quoted_for_terminal(error)
                << "\n";
            return 1;
        }
        ExportOutcome outcome;
        if (!write_export_files(output, files, false, outcome)) {
            err << "korvlib catalogue: " << quoted_for_terminal(outcome.failed) << "\n";
            return 1;
        }
        out << "korvlib catalogue: "
            << plural(static_cast<long>(files.size()), "drawing", "drawings") << " in "
            << quoted_for_terminal(output) << "\n";
        return finish_standard_output(command, out, err) ? 0 : 1;
    }

    std::string bytes;
    if (format == "pdf") {
        std::string error;
        const auto make_pdf = catalogue_entry<CataloguePdf>(kCataloguePdfEntry, error);
        if (make_pdf == nullptr) {
            err << "korvlib catalogue: cannot write a PDF: " << quoted_for_terminal(error) << "\n";
            return 1;
        }
        if (make_pdf(&catalogue, cmd.paper == "letter" ? 1 : 0, &bytes) != 0) {
            err << "korvlib catalogue: cairo could not make the PDF\n";
            return 1;
        }
    } else if (format == "svg") {
        bytes = catalogue_svg_sheet(catalogue);
    } else {
        bytes = catalogue_html(catalogue);
    }
    if (cmd.print) {
        std::string why;
        const auto print = catalogue_entry<CataloguePrint>(kCataloguePrintEntry, why);
        if (print == nullptr || print(&bytes, &why) != 0) {
            err << "korvlib catalogue: not printed: " << quoted_for_terminal(why) << "\n";
            return 1;
        }
        if (cmd.output.empty()) return 0;
    }
    if (to_stdout) return write_standard_output(command, bytes, out, err) ? 0 : 1;
    return write_output_file(command, output, where, bytes, err) ? 0 : 1;
}

}  // namespace korv
