/*
 * Builds the command-line help, the usage messages, a Markdown exit status table and the man page
 * from one table of subcommands, so a new subcommand or option shows in each of them once it is in
 * the table. make_docs writes the table, subcommand_docs builds it on the first call and hands out
 * that one copy, and the lookups return pointers into it. Each option entry also carries a setter,
 * which stores the option's value in a Command, and each subcommand entry carries its action and
 * the function that runs it. The plain texts share append_wrapped and usage_line for their layout,
 * while the man page goes through the roff helpers, which escape the same strings for that format.
 */
#include "cli/help.h"

#include <cstring>

#include "cli/catalogue_command.h"
#include "cli/subcommands.h"

namespace korv {

namespace {

// The exit texts and option texts that several table entries share, kept here so that their
// wording stays the same. This one stands in the place of exit status 2.
constexpr const char* kUsageData = "a usage error, or the data set cannot be read";
// Stands in the place of exit status 1 for subcommands that find nothing wrong themselves and can
// fail only at writing.
constexpr const char* kWriteFailed = "the output could not be written";
// For subcommands that write a single stream. export kicad and catalogue have a text of their own,
// as the first writes a folder and never standard output, and the second takes its format from the
// ending of the name.
constexpr const char* kOutputText =
    "the file to write (replaced when it is there) instead of standard output; - is "
    "standard output";

// What the editor is, for the help's usage list (it is no subcommand).
constexpr const char* kEditorSynopsis = "korvlib [DIR]";
constexpr const char* kEditorSummary = "edit the data set in DIR (or here)";

using Action = Command::Action;

// The setters share one signature so that the table can hold them as function pointers. Those of
// flags leave the value unnamed, as a flag has none to read.
void set_strict(Command& c, const OptionValue&) {
    c.strict = true;
}
void set_quiet(Command& c, const OptionValue&) {
    c.quiet = true;
}
// A word other than json leaves the text form, and a later call with text takes back an earlier
// json. No error is raised here, so a wrong word has to be refused before the call.
void set_format(Command& c, const OptionValue& v) {
    c.json = v.text == "json";
}
void set_output(Command& c, const OptionValue& v) {
    c.output = v.text;
}
// Takes the length from mm, not from text, so the value must have been read as a number before the
// call. The given mark is needed beside it: a user who types 1.27 gets the same pitch_mm as the
// default, and only the mark tells the two apart.
void set_pitch(Command& c, const OptionValue& v) {
    c.sizes.pitch_mm = v.mm;
    c.sizes.pitch_given = true;
}
void set_unit_name(Command& c, const OptionValue& v) {
    c.unit_name = v.text;
}
void set_replace(Command& c, const OptionValue&) {
    c.replace = true;
}
// Marking the drill as given makes it hold for every pad. Without the mark, drill_mm would be just
// the largest size, and a unit with close pins would still get a smaller one. The same goes for
// set_pad.
void set_drill(Command& c, const OptionValue& v) {
    c.sizes.drill_mm = v.mm;
    c.sizes.drill_given = true;
}
void set_pad(Command& c, const OptionValue& v) {
    c.sizes.pad_mm = v.mm;
    c.sizes.pad_given = true;
}
void set_dry_run(Command& c, const OptionValue&) {
    c.dry_run = true;
}
void set_library(Command& c, const OptionValue& v) {
    c.library = v.text;
}
// Clears its field, where the setters of the other flags set theirs to true, because the option is
// worded as a negative.
void set_no_names(Command& c, const OptionValue&) {
    c.unit_names = false;
}

void set_numbers(Command& c, const OptionValue&) {
    c.numbers = true;
}
void set_textconv(Command& c, const OptionValue&) {
    c.textconv = true;
}
// Keeps the word itself instead of the json switch that set_format sets, as the catalogue has
// three formats to tell apart.
void set_catalogue_format(Command& c, const OptionValue& v) {
    c.format = v.text;
}
void set_paper(Command& c, const OptionValue& v) {
    c.paper = v.text;
}
void set_print(Command& c, const OptionValue&) {
    c.print = true;
}

// What a group's usage calls the second word of its subcommands.
constexpr const char* kGroupWord = "WHAT";

// The column where the summaries of the usage list start.
constexpr std::size_t kSummaryColumn = 41;
// The widest line of wrapped help text, in characters, without the line end. The usage lists built
// with usage_line are not wrapped, so their summaries have to be short enough by themselves.
constexpr std::size_t kTextWidth = 78;

// The entries are filled by position: name, operands as the usage shows them, least and greatest
// number of operands, summary, long text, options, the texts for exit statuses 0, 1 and 2, action,
// and run function. Keep the operand text and the two counts in step: "SOURCE [DIR]" goes with 1
// and 2. The order here is the order in the help and the man page. A name of two words, such as
// "list units", puts the entry in the group of its first word. An option spelled the same in
// several entries must take a value in all of them or in none, see option_takes_value.
std::vector<SubcommandDoc> make_docs() {
    return {
        {"init",
         "[DIR]",
         0,
         1,
         "write a new data set from the template",
         "Writes the data files of the shipped template (the system file, a library of the 49 "
         "reserved words, no parts and no units) into DIR, made when missing, and the work "
         "folder its system file names. Writes nothing when DIR holds a data file already, in "
         "any case of its name.",
         {},
         {"the data set is written",
          "DIR holds a data file already, or a file could not be written",
          "a usage error, or no template is found"},
         Action::init,
         run_init},
        {"check",
         "[DIR]",
         0,
         1,
         "find what does not fit together",
         "Loads the data set as the editor does and prints one finding a line, FILE:LINE: "
         "error|warning: text, then a summary line. Warnings are printed and pass; errors fail. "
         "When the data set cannot be loaded, the line and reason of the refusal are the "
         "finding.",
         {{0, "strict", "", false, "warnings count as errors", OptionKind::flag, set_strict},
          {'q', "quiet", "", false,
           "print only the findings that fail (the errors, and with --strict the warnings "
           "too) and, as text, no summary line",
           OptionKind::flag, set_quiet},
          {0, "format", "text|json", false,
           "json: the findings as one JSON array, its last element the summary: "
           "{\"summary\": {\"errors\", \"warnings\", \"strict\", \"status\", \"version\"}}",
           OptionKind::format, set_format}},
         {"no error (warnings are printed and pass)",
          "an error was found (with --strict, a warning too), or the output could not be "
          "written",
          kUsageData},
         Action::check,
         run_check},
        {"list library",
         "[DIR]",
         0,
         1,
         "the library listing, as printed",
         "Writes the bytes the editor's LIST LIBRARY sends to the printer (CR LF line ends, a "
         "form feed at the end), the headers and a total of 0 for an empty library.",
         {{'o', "output", "FILE", false, kOutputText, OptionKind::file, set_output}},
         {"the listing is written", kWriteFailed, kUsageData},
         Action::list_library,
         run_list},
        {"list units",
         "[DIR]",
         0,
         1,
         "the unit listing, as printed",
         "Writes the bytes the editor's LIST UNIT sends to the printer, the headers and a total "
         "of 0 when no unit is in use.",
         {{'o', "output", "FILE", false, kOutputText, OptionKind::file, set_output}},
         {"the listing is written", kWriteFailed, kUsageData},
         Action::list_units,
         run_list},
        {"export kicad",
         "[DIR]",
         0,
         1,
         "the units as KiCad footprints",
         "Writes one KiCad 6 footprint file NAME.kicad_mod for every unit in use with pins "
         "into the folder OUT.pretty, made when missing, and says how many it replaced and "
         "added; other files there are left alone. A unit imported from KiCad is written back as "
         "its original footprint, or with the original pads when its pins were edited. Pads "
         "follow the pin order at the pin's grid position times the pitch. The default pitch is "
         "1.27 mm (0.05 inch) because the units draw pins of 0.1 inch spacing two grid points "
         "apart; a data set imported at another pitch keeps that one. Pads are 1.6 mm with 0.8 mm "
         "drills, smaller where a unit's closest pins are nearer (the pad at most their "
         "distance less 0.25 mm, the drill at most the pad less 0.35 mm), so no two pads touch.",
         {{'o', "output", "OUT.pretty", true, "the footprint folder (a folder, never -)",
           OptionKind::file, set_output},
          {0, "pitch", "MM", false,
           "one grid step in millimetres (default: the data set's, or 1.27)", OptionKind::length,
           set_pitch},
          {0, "drill", "MM", false, "the drill of every pad (default 0.8, or less)",
           OptionKind::length, set_drill},
          {0, "pad", "MM", false, "the copper of every pad (default 1.6, or less)",
           OptionKind::length, set_pad},
          {0, "dry-run", "", false, "list the files that would be written, write nothing",
           OptionKind::flag, set_dry_run}},
         {"the footprints are written", "a footprint could not be written", kUsageData},
         Action::export_kicad,
         run_export_kicad},
        {"export csv",
         "[DIR]",
         0,
         1,
         "the library as a CSV table",
         "Writes the library proper as CSV (RFC 4180): entry number, name, kind, unit slot, "
         "unit name and the footprint name export kicad gives that unit.",
         {{'o', "output", "FILE", false, kOutputText, OptionKind::file, set_output}},
         {"the table is written", kWriteFailed, kUsageData},
         Action::export_csv,
         run_export_csv},
        {"export equ",
         "[DIR]",
         0,
         1,
         "KiCad footprint associations (.equ)",
         "Writes one line for each library entry bound to a unit in use: the part-type name "
         "and NAME:footprint, with the footprint names of export kicad, as KiCad's footprint "
         "assignment tool reads them. Entries without a unit are left out and counted on "
         "standard error. A blank in a part name is written as _, as that tool reads it.",
         {{'o', "output", "FILE.equ", false, kOutputText, OptionKind::file, set_output},
          {0, "library", "NAME", true, "the KiCad library name the footprints are under",
           OptionKind::library_name, set_library}},
         {"the file is written", kWriteFailed, kUsageData},
         Action::export_equ,
         run_export_equ},
        {"import kicad",
         "SOURCE [DIR]",
         1,
         2,
         "KiCad footprints as new units",
         "Adds each footprint of SOURCE (a FOOTPRINT.kicad_mod or a LIB.pretty folder) as a "
         "unit in the next free slot that no library entry names, named from the footprint "
         "(at most 12 letters and digits, numbered when taken), its pins in pad-number order "
         "on the grid; mounting holes and MP pads are left out. A footprint that cannot be "
         "taken over exactly is refused with every reason, one line on standard error; the "
         "rest are added, the data set is saved and korvlib.link keeps the pitch and each "
         "original footprint.",
         {{0, "pitch", "MM", false,
           "one grid step in millimetres (default: the data set's, or 1.27)", OptionKind::length,
           set_pitch},
          {0, "name", "NAME", false, "the unit name of a single footprint", OptionKind::file,
           set_unit_name},
          {0, "replace", "", false, "re-import into the unit that came from the same footprint",
           OptionKind::flag, set_replace},
          {0, "dry-run", "", false, "say what would be added, write nothing", OptionKind::flag,
           set_dry_run}},
         {"every footprint was added",
          "footprints were refused (the others, if any, were added and saved)",
          "a usage error, the data set or SOURCE cannot be read, or the data set could not "
          "be saved"},
         Action::import_kicad,
         run_import_kicad_command},
        {"diff",
         "A B",
         2,
         2,
         "what changed between two data sets",
         "Compares two data folders, or two data files of one kind, and lists in a stable "
         "order the changes of the system file, the library entries added, removed, renamed "
         "and rebound, and the units added, removed, renamed and changed with the pins that "
         "moved, from where to where. Prints nothing when they are the same.",
         {{0, "format", "text|json", false, "json: the changes as one JSON object",
           OptionKind::format, set_format}},
         {"the two are the same", "they differ, or the output could not be written",
          "a usage error, a side cannot be read, or the two are not of one kind"},
         Action::diff,
         run_diff_command},
        {"show",
         "FILE",
         1,
         1,
         "one data file, a record a line",
         "Prints one data file (- for standard input; its kind found from its name, else from "
         "its contents) one record a line in a readable form that suits diff: the library "
         "entry by entry with its name, kind and unit slot, and the unit's name when the "
         "folder has tezo.nam; the units slot by slot with name and pins as x,y pairs; the "
         "unit names; the lines of the system file. No line holds an entry's number, so one "
         "entry inserted is one line added. As git's textconv it makes git diff readable.",
         {{0, "no-names", "", false,
           "leave out the unit names that tezo.nam beside FILE gives (for git, whose "
           "old side of a diff is a lone temporary file)",
           OptionKind::flag, set_no_names},
          {0, "numbers", "", false, "number the library's entries, as the editor does",
           OptionKind::flag, set_numbers},
          {0, "textconv", "", false,
           "never fail (for git): a file that does not load is shown as its lines after one "
           "line saying why (FILE:LINE: reason), merge-conflict markers named",
           OptionKind::flag, set_textconv}},
         {"the file is shown (with --textconv: whatever it holds)", kWriteFailed,
          "a usage error, or FILE cannot be read, is of no known kind or does not load"},
         Action::show,
         run_show_command},
        {"merge",
         "BASE OURS THEIRS [PATH]",
         3,
         4,
         "git's merge driver for a data file",
         "Merges the changes from BASE to THEIRS into OURS, three versions of one data file "
         "(git's %O %A %B; PATH, git's %P, names its kind): the library by entry name (in "
         "ours' order, theirs' new entries after the entry they follow in theirs), the unit "
         "file and tezo.nam by slot, tezo.sys by line. A change of one side is taken; "
         "different changes of one entry, unit slot or line on both sides are a conflict, "
         "written as both sides between conflict markers whose first names the entry, slot "
         "or line and both values (check and show name it). A clean result is a file the "
         "editor loads.",
         {},
         {"merged cleanly; OURS holds the result",
          "a conflict (OURS holds both sides between markers), or OURS could not be written",
          "a usage error, or a side cannot be read or is of no known kind"},
         Action::merge,
         run_merge},
        {"catalogue",
         "[DIR]",
         0,
         1,
         "every unit drawn to scale, the library",
         "Writes a catalogue of the data set: a cover (the folder, the counts of parts and "
         "units, the bytes of the unit store used, the date of the files), every unit in use "
         "drawn to scale on its grid with its pads, pin numbers and extent, with the library "
         "entries bound to it, then the library as a table of parts with their units, and the "
         "entries without a unit and the unused units as check finds them. PDF (bookmarks per "
         "unit and library page, links from each part to its unit), SVG (one drawing per unit "
         "in a folder DIR/, or one sheet) or one self-contained web page with a filter.",
         {{'o', "output", "FILE", false,
           "the file to write: its ending (.pdf, .svg, .html) gives the format; a name ending "
           "in / is a folder of one SVG drawing per unit; - is standard output",
           OptionKind::file, set_output},
          {0, "format", "pdf|svg|html", false, "the format, whatever the file's name",
           OptionKind::format, set_catalogue_format},
          {0, "paper", "a4|letter", false, "the PDF's paper size (default a4)", OptionKind::choice,
           set_paper},
          {0, "print", "", false,
           "print the PDF on the printer the listings use, as the job \"KORVANEX unit "
           "catalogue\"",
           OptionKind::flag, set_print}},
         {"the catalogue is written (and printed)", "the catalogue could not be written or printed",
          kUsageData},
         Action::catalogue,
         run_catalogue},
    };
}

// Appends text word by word, breaking before a word that would pass kTextWidth, and always ends
// with a line end, even for an empty text. first_column is how far the current line of out is
// filled already, and indent is where the following lines start. The caller writes the label or
// padding first, since the first line is not indented here. Width is counted in bytes, which
// equals columns as long as the texts are ASCII.
void append_wrapped(std::string& out, const std::string& text, std::size_t indent,
                    std::size_t first_column) {
    std::size_t column = first_column;
    std::size_t i = 0;
    bool first_word = true;
    while (i < text.size()) {
        const std::size_t end = text.find(' ', i);
        // When no blank is left, end is npos, and passing it as the length takes the rest of the
        // text.
        const std::string word = text.substr(i, end == std::string::npos ? end : end - i);
        i = end == std::string::npos ? text.size() : end + 1;
        // Two blanks in a row give an empty word. Skipping it makes them count as one.
        if (word.empty()) continue;
        // The 1 is the blank before the word. At column 70 a word of 7 letters ends at 78 and
        // stays, while one of 8 would end at 79 and moves down. The first word is never moved, so
        // a word wider than the line cannot leave an empty line in front of itself.
        if (!first_word && column + 1 + word.size() > kTextWidth) {
            out += '\n';
            out.append(indent, ' ');
            column = indent;
        } else if (!first_word) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        first_word = false;
    }
    out += "\n";
}

// Returns the synopsis, blanks up to the summary column, the summary and a line end. The caller
// puts "Usage: ", "usage: " or seven blanks in front. All three are 7 wide, which is why 7 is
// taken off the column here.
std::string usage_line(const std::string& synopsis, const char* summary) {
    std::string line = synopsis;
    const std::size_t width = kSummaryColumn - 7;  // after "Usage: "
    // The width is 41 - 7 = 34, so "korvlib [DIR]" with 13 characters gets 21 blanks. A synopsis
    // of 34 or more, such as the 37 of merge, gets one blank and its summary starts further right.
    // The comparison also keeps the unsigned subtraction from wrapping round to a huge count.
    line += line.size() < width ? std::string(width - line.size(), ' ') : std::string(" ");
    return line + summary + "\n";
}

// Leaves the options out, so that the usage lists stay at one line for each subcommand.
// synopsis_line is the form with options.
std::string short_synopsis(const SubcommandDoc& doc) {
    return std::string("korvlib ") + doc.name + " " + doc.operands;
}

// Text for roff: backslashes and minus signs escaped, a line never starting with a dot.
std::string roff(std::string_view text) {
    // One pass over the input, so the backslashes added here are not escaped a second time. Pass
    // only plain text: font marks such as \fB would come out as visible characters, so callers add
    // them around the result.
    std::string out;
    for (char c : text) {
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-') {
            out += "\\-";
        } else {
            out += c;
        }
    }
    // A dot or an apostrophe at the start of a line would make roff read it as a request and drop
    // the text. The zero-width \& in front prevents this: ".pdf" becomes "\&.pdf". Only the start
    // of the whole text is looked at, so a text with line ends inside would need more than this.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

// The man page form of option_label, with the names in bold and the value in italics. For -o it
// gives \fB\-o\fR, \fB\-\-output\fR \fIFILE\fR.
std::string roff_option(const OptionDoc& o) {
    std::string out;
    if (o.short_name != 0) out += "\\fB\\-" + std::string(1, o.short_name) + "\\fR";
    if (o.long_name[0] != '\0') {
        if (!out.empty()) out += ", ";
        out += "\\fB\\-\\-" + roff(o.long_name) + "\\fR";
    }
    if (o.value[0] != '\0') out += " \\fI" + roff(o.value) + "\\fR";
    return out;
}

// The man page form of synopsis_line. The .B request makes bold only what stands on its own line,
// so the operands and options go on the next line. For diff, that second line is A B [\-\-format
// text|json].
std::string roff_synopsis(const SubcommandDoc& doc) {
    std::string out = ".B korvlib " + roff(doc.name) + "\n";
    std::string rest = roff(doc.operands);
    for (const OptionDoc& o : doc.options) {
        std::string one =
            o.short_name != 0 ? "\\-" + std::string(1, o.short_name) : "\\-\\-" + roff(o.long_name);
        if (o.value[0] != '\0') {
            one += ' ';
            one += roff(o.value);
        }
        // Brackets mark an option that may be left out. A required one, such as -o of export
        // kicad, stands without them.
        rest += o.required ? " " : " [";
        rest += one;
        if (!o.required) rest += ']';
    }
    return out + rest + "\n";
}

}  // namespace

// The local static is built on the first call and lives until the program ends. The table is not
// changed after that, so references and pointers into it stay valid.
const std::vector<SubcommandDoc>& subcommand_docs() {
    static const std::vector<SubcommandDoc> docs = make_docs();
    return docs;
}

// Compares the whole name, so a subcommand of two words has to come joined by one blank: "list
// units" is found, while "list" alone gives null. group_usage_text serves that case.
const SubcommandDoc* find_subcommand_doc(std::string_view name) {
    for (const SubcommandDoc& d : subcommand_docs()) {
        if (name == d.name) return &d;
    }
    return nullptr;
}

namespace {

// The option must be written exactly: "-o" or "--output". Forms with the value attached, such as
// "-oFILE" or "--output=FILE", do not match, so a caller that takes them has to cut the value off
// first. A bare "--" names no option, as the long form needs at least one character after the
// dashes.
bool names_option(const OptionDoc& o, std::string_view written) {
    if (written.size() == 2 && written[0] == '-' && o.short_name != 0)
        return written[1] == o.short_name;
    return written.size() > 2 && written.substr(0, 2) == "--" && o.long_name[0] != '\0' &&
           written.substr(2) == o.long_name;
}

}  // namespace

// Returns a pointer into doc.options, valid as long as doc is, or null when this subcommand has no
// such option.
const OptionDoc* find_option_doc(const SubcommandDoc& doc, std::string_view written) {
    for (const OptionDoc& o : doc.options) {
        if (names_option(o, written)) return &o;
    }
    return nullptr;
}

// Answers without knowing the subcommand: the first entry of the table that has the option
// decides. "--format" is found under check and gives true, "--dry-run" under export kicad and
// gives false. This holds only while an option has the same nature in each entry. An unknown
// option gives false, so the word after it is not taken for its value.
bool option_takes_value(std::string_view written) {
    for (const SubcommandDoc& d : subcommand_docs()) {
        const OptionDoc* o = find_option_doc(d, written);
        if (o != nullptr) return o->kind != OptionKind::flag;
    }
    return false;
}

// Both names and the value, as in "-o, --output FILE". A short name of 0 or an empty long name
// means there is none, and the comma appears only between two names.
std::string option_label(const OptionDoc& o) {
    std::string out;
    if (o.short_name != 0) out += std::string("-") + o.short_name;
    if (o.long_name[0] != '\0') {
        if (!out.empty()) out += ", ";
        out += std::string("--") + o.long_name;
    }
    if (o.value[0] != '\0') out += std::string(" ") + o.value;
    return out;
}

// One unwrapped line in which an option with a short name shows only that: "korvlib check [DIR]
// [--strict] [-q] [--format text|json]".
std::string synopsis_line(const SubcommandDoc& doc) {
    std::string out = short_synopsis(doc);
    for (const OptionDoc& o : doc.options) {
        std::string one =
            o.short_name != 0 ? std::string("-") + o.short_name : std::string("--") + o.long_name;
        if (o.value[0] != '\0') one += std::string(" ") + o.value;
        out += o.required ? " " + one : " [" + one + "]";
    }
    return out;
}

std::string program_help_text() {
    std::string out =
        "korvlib - the KORVANEX library editor: the part-type library and the units (pin\n"
        "patterns) in tezo.sys, tezo.lib, tezo.unt, tezo.nam, *.err (-V: the version)\n";
    out += "Usage: " + usage_line(kEditorSynopsis, kEditorSummary);
    for (const SubcommandDoc& d : subcommand_docs()) {
        out += "       " + usage_line(short_synopsis(d), d.summary);
    }
    // help is added by hand, as it has no entry in the table.
    out += "       " + usage_line("korvlib help [SUBCOMMAND]", "this, or one's options and exits");
    out +=
        "Exit:  0 done, 1 a finding, difference, conflict or failed write (the editor:\n"
        "       did not start), 2 a usage error or unreadable data (man korvlib: more)\n"
        "Keys:  cursor keys move   RETURN chooses   ESC goes back   F12 quits a menu\n"
        "       Alt+Enter full screen   Ctrl+F5 screenshot   Ctrl+F10 releases the mouse\n"
        "       Ctrl+Z undo   Ctrl+Y redo (as far back as the run goes)\n"
        "Kept:  edits left with N at an exit question, in ~/.local/state/korvlib/backup/\n"
        "       discarded-DATE/ (newest 20); copy its files back to the data folder.\n"
        "Printer: KORVANEX_PRINTER=file:PATH or =none, else the desktop's printer.\n";
    return out;
}

// Lays out the usage, the long text, the options and the exit statuses, in that order, all from
// the one table entry.
std::string subcommand_help_text(const SubcommandDoc& doc) {
    // The usage line, wrapped between options where it is too long for the terminal.
    std::string out = "usage: " + short_synopsis(doc);
    std::size_t column = out.size();
    // The continuation lines start under the first operand: 7 for "usage: ", 8 for "korvlib ", the
    // name and a blank. For export kicad that is 7 + 8 + 12 + 1 = 28.
    const std::size_t indent = 7 + std::string_view("korvlib ").size() + std::strlen(doc.name) + 1;
    for (const OptionDoc& o : doc.options) {
        std::string one =
            o.short_name != 0 ? std::string("-") + o.short_name : std::string("--") + o.long_name;
        if (o.value[0] != '\0') one += std::string(" ") + o.value;
        if (!o.required) one = "[" + one + "]";
        // An option moves down whole, with its value and brackets, so "--pad" is never parted from
        // "MM". For export kicad the line is 73 wide after [--drill MM], and [--pad MM] would
        // bring it to 84, so it starts the second line.
        if (column + 1 + one.size() > kTextWidth) {
            out += '\n';
            out.append(indent, ' ');
            column = indent;
        } else {
            out += ' ';
            ++column;
        }
        out += one;
        column += one.size();
    }
    out += "\n\n";
    append_wrapped(out, doc.text, 0, 0);
    out += "\nOptions:\n";
    std::vector<std::pair<std::string, std::string>> rows;
    for (const OptionDoc& o : doc.options) rows.emplace_back(option_label(o), o.text);
    // Added by hand, as the help option is in no entry's option list.
    rows.emplace_back("-h, --help", "this text");
    for (const auto& [label, text] : rows) {
        std::string line = "  " + label;
        constexpr std::size_t kColumn = 24;
        // Leaves at least two blanks between label and text. "  -o, --output FILE" is 19 wide and
        // is filled up to 24, while "  -o, --output OUT.pretty" is 25 wide, so its text starts on
        // the next line at column 24. The test also keeps the subtraction below from going under
        // zero.
        if (line.size() + 2 > kColumn) {
            out += line + "\n" + std::string(kColumn, ' ');
        } else {
            out += line + std::string(kColumn - line.size(), ' ');
        }
        append_wrapped(out, text, kColumn, kColumn);
    }
    out += "\nExit status:\n";
    // The place in exits is the status itself, so each entry must hold its three texts in the
    // order 0, 1, 2. The number with its blanks is 5 wide, hence the indent of 5.
    for (int s = 0; s < 3; ++s) {
        out += "  " + std::to_string(s) + "  ";
        append_wrapped(out, doc.exits[static_cast<std::size_t>(s)], 5, 5);
    }
    return out;
}

std::string usage_text() {
    std::string out = "usage: " + usage_line(kEditorSynopsis, kEditorSummary);
    for (const SubcommandDoc& d : subcommand_docs()) {
        out += "       " + usage_line(short_synopsis(d), d.summary);
    }
    out += "       korvlib SUBCOMMAND --help | --help | --version\n";
    return out;
}

// The usage of one subcommand, options included, on one line however long it gets.
// subcommand_help_text has the wrapped form.
std::string usage_text(const SubcommandDoc& doc) {
    return "usage: " + synopsis_line(doc) + "\n       korvlib " + doc.name +
           " --help: what it does, its options and exit statuses\n";
}

namespace {

// The size test comes first, so that the character after the group can be read. The blank there
// makes it a whole word: "list" matches "list units", but "lis" does not. A subcommand named just
// like the group is not part of it, so "check" has no members.
bool in_group(const SubcommandDoc& doc, std::string_view group) {
    const std::string_view name(doc.name);
    return name.size() > group.size() && name.substr(0, group.size()) == group &&
           name[group.size()] == ' ';
}

}  // namespace

std::string group_usage_text(std::string_view group) {
    std::string out;
    for (const SubcommandDoc& d : subcommand_docs()) {
        if (!in_group(d, group)) continue;
        // out is still empty only at the first member, which therefore gets the "usage: " prefix,
        // and the later ones are indented by the same 7. A word that is no group leaves only the
        // closing line, without that prefix, so check the word before calling.
        out += (out.empty() ? "usage: " : "       ") + usage_line(short_synopsis(d), d.summary);
    }
    out += "       korvlib " + std::string(group) + " " + std::string(kGroupWord) +
           " --help: its options and exit statuses\n";
    return out;
}

std::string group_help_text(std::string_view group) {
    std::string out = group_usage_text(group) + "\n";
    for (const SubcommandDoc& d : subcommand_docs()) {
        if (!in_group(d, group)) continue;
        out += std::string(d.name) + ":\n  ";
        // The name is on a line of its own and two blanks are written already, so both the first
        // column and the indent are 2.
        append_wrapped(out, d.text, 2, 2);
    }
    return out;
}

// A Markdown table with one row for each subcommand. The exit texts go in as they are, so a | in
// one of them would start an extra cell.
std::string exit_status_table() {
    std::string out =
        "| Subcommand | 0 | 1 | 2 |\n"
        "|---|---|---|---|\n"
        "| (every one) | it did what was asked | it found what fails (an error, a difference, "
        "a conflict), or could not write its output | a usage error, or data that cannot be "
        "read |\n";
    for (const SubcommandDoc& d : subcommand_docs()) {
        out += std::string("| ") + d.name;
        for (const char* e : d.exits) out += std::string(" | ") + e;
        out += " |\n";
    }
    return out +
           "| the editor | it ran | start-up failed (the folder or a data file, or no "
           "window) | a usage error |\n";
}

// Copies the template line by line and puts generated text in the place of three marker lines. The
// markers are roff comments, so a template that has not been filled in still formats as a page.
std::string man_page(std::string_view page_template) {
    std::string synopsis = ".B korvlib\n.RI [ DIR ]\n.br\n";
    for (const SubcommandDoc& d : subcommand_docs()) synopsis += roff_synopsis(d) + ".br\n";
    synopsis += ".B korvlib\n.I SUBCOMMAND\n.B \\-\\-help\n.br\n";
    // .BR sets its arguments in bold and roman by turns, so both options are bold and the bar
    // between them is not. The quotes keep the blanks round the bar.
    synopsis += ".B korvlib\n.BR \\-\\-help \" | \" \\-\\-version\n";

    std::string commands;
    for (const SubcommandDoc& d : subcommand_docs()) {
        commands += ".SS " + roff(synopsis_line(d)) + "\n" + roff(d.text) + "\n";
        for (const OptionDoc& o : d.options) {
            // .TP takes the next line as the label and the one after as its indented text, so the
            // option and its description must each stay on one line.
            commands += ".TP\n" + roff_option(o) + "\n" + roff(o.text) + "\n";
        }
        // Ends the indented paragraphs that .TP began, so that they do not carry on after the
        // subcommand.
        commands += ".PP\n";
    }

    std::string exits =
        "The editor ends with 0 when it ran, 1 when start-up failed (the folder or a data\n"
        "file cannot be read, or no window can be opened) and 2 after a usage error.\n"
        "Every subcommand ends with 0 when it did what was asked, 1 when it found what\n"
        "fails (an error, a difference) or could not write its output, and 2 when it\n"
        "could not run (a usage error, data that cannot be read). In detail:\n";
    for (const SubcommandDoc& d : subcommand_docs()) {
        exits += ".TP\n.B " + roff(d.name) + "\n";
        for (int s = 0; s < 3; ++s) {
            // The full stop is added here, so the exit texts are written without one. The .br
            // keeps the three statuses on separate lines, and the last needs none because a new
            // paragraph or the end follows.
            exits += std::to_string(s) + ": " + roff(d.exits[static_cast<std::size_t>(s)]) +
                     (s < 2 ? ".\n.br\n" : ".\n");
        }
    }

    std::string out;
    std::size_t i = 0;
    while (i < page_template.size()) {
        std::size_t end = page_template.find('\n', i);
        if (end == std::string_view::npos) end = page_template.size();
        const std::string_view line = page_template.substr(i, end - i);
        // A marker counts only when it is the whole line. With a blank behind it, the line would
        // be copied as a comment and its section would be missing from the page.
        if (line == ".\\\" [synopsis]") {
            out += synopsis;
        } else if (line == ".\\\" [subcommands]") {
            out += commands;
        } else if (line == ".\\\" [exit-status]") {
            out += exits;
        } else {
            out += line;
            // The last line gets a line end only if the template has one there. Marker lines skip
            // this step, as the text put in their place already ends with its own.
            if (end < page_template.size()) out += '\n';
        }
        i = end + 1;
    }
    return out;
}

}  // namespace korv
