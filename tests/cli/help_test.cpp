// The one description of the command line: the parser takes exactly the options each
// subcommand's help names, the help texts fit a terminal, and the man page is filled in
// from the same description.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "cli_fixture.h"

namespace korv {
namespace {

using Action = Command::Action;

// Splits at whitespace, so a name of two words such as "export kicad" becomes two arguments, as a
// shell would hand them over. The tests append operands and options to the result.
std::vector<std::string> words_of(const char* name) {
    std::vector<std::string> words;
    std::istringstream in(name);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The arguments that give every required option of doc a value.
std::vector<std::string> required_of(const SubcommandDoc& doc) {
    std::vector<std::string> args;
    for (const OptionDoc& o : doc.options) {
        if (!o.required) continue;
        args.push_back(std::string("--") + o.long_name);
        // A placeholder that mentions pretty asks for a footprint folder or file, so it gets a
        // name with that ending; other values get a plain word.
        args.push_back(std::string(o.value).find("pretty") != std::string::npos ? "x.pretty" : "X");
    }
    return args;
}

std::string value_for(const OptionDoc& o) {
    const std::string v = o.value;
    if (v == "MM") return "1.2";
    if (v == "text|json") return "json";
    if (v.find('|') != std::string::npos) return v.substr(v.rfind('|') + 1);  // one of the choices
    return v.find("pretty") != std::string::npos ? "y.pretty" : "some.file";
}

// Parses the bare name and looks at the message alone. A complaint about a missing operand or
// option still counts as running here, because the parser got as far as knowing the subcommand.
bool runs_here(const SubcommandDoc& doc) {
    const Command c = parse_command_line(words_of(doc.name));
    return c.error.find("is not part of this build") == std::string::npos;
}

TEST(Help, TheParserTakesTheOptionsEachHelpNamesAndNoOthers) {
    int hooked = 0;
    for (const SubcommandDoc& doc : subcommand_docs()) {
        SCOPED_TRACE(doc.name);
        if (!runs_here(doc)) continue;
        ++hooked;
        std::vector<std::string> operands;
        // With min_operands 2 this gives op0 and op1: just enough that a missing operand is not
        // what the parser complains about.
        for (int k = 0; k < doc.min_operands; ++k) operands.push_back("op" + std::to_string(k));
        for (const OptionDoc& o : doc.options) {
            for (const std::string& written :
                 {o.short_name != 0 ? std::string("-") + o.short_name : std::string(),
                  o.long_name[0] != '\0' ? std::string("--") + o.long_name : std::string()}) {
                // An option may lack one of its two spellings; the list above holds an empty
                // string in that place.
                if (written.empty()) continue;
                std::vector<std::string> args = words_of(doc.name);
                args.insert(args.end(), operands.begin(), operands.end());
                args.push_back(written);
                if (o.value[0] != '\0') args.push_back(value_for(o));
                // The required options come last. When the option under test is itself required,
                // it is therefore given twice with two values, and the line must still parse.
                const std::vector<std::string> req = required_of(doc);
                args.insert(args.end(), req.begin(), req.end());
                const Command c = parse_command_line(args);
                EXPECT_NE(c.action, Action::usage_error) << written << ": " << c.error;
            }
        }
        // An option of another subcommand is refused.
        for (const char* other : {"--strict", "--pitch", "--no-names", "--output"}) {
            // Options this subcommand does take were tried above, so the ones left must be
            // refused.
            if (find_option_doc(doc, other) != nullptr) continue;
            std::vector<std::string> args = words_of(doc.name);
            args.insert(args.end(), operands.begin(), operands.end());
            args.push_back(other);
            // Without a value the parser could complain about that instead of naming the foreign
            // option.
            if (option_takes_value(other)) args.push_back("2");
            const std::vector<std::string> req = required_of(doc);
            args.insert(args.end(), req.begin(), req.end());
            const Command c = parse_command_line(args);
            EXPECT_EQ(c.action, Action::usage_error) << other;
            EXPECT_EQ(c.error, std::string(doc.name) + " takes no option " + other);
        }
        // Its help, asked for in either spelling.
        for (const char* flag : {"--help", "-h"}) {
            // No operands and no required options are added: the request for help has to win over
            // whatever else is missing.
            std::vector<std::string> args = words_of(doc.name);
            args.push_back(flag);
            const auto r = test::run_korvlib(args);
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.out, subcommand_help_text(doc));
        }
    }
    // Guards against an empty pass: if runs_here turned every subcommand down, the loop would
    // check nothing and still succeed.
    EXPECT_GE(hooked, 8) << "the subcommands this program runs";
}

// The command line splits an option from its value before it knows the subcommand: an
// option is a switch or takes a value wherever it is used, as its help shows it, and every
// row says where its value goes.
TEST(Help, EachOptionHasOneKindWhereverItIsUsed) {
    for (const SubcommandDoc& doc : subcommand_docs()) {
        for (const OptionDoc& o : doc.options) {
            SCOPED_TRACE(std::string(doc.name) + " " + option_label(o));
            EXPECT_NE(o.apply, nullptr);
            EXPECT_EQ(o.kind == OptionKind::flag, o.value[0] == '\0');
            for (const SubcommandDoc& other : subcommand_docs()) {
                for (const OptionDoc& p : other.options) {
                    if (std::string(p.long_name) == o.long_name) {
                        EXPECT_EQ(p.kind, o.kind);
                    }
                }
            }
        }
        EXPECT_NE(doc.run, nullptr) << doc.name;
    }
}

// korvlib help [SUBCOMMAND] gives what --help gives; each group has a help of its own that
// names every subcommand of it.
TEST(Help, HelpAsASubcommandAndTheGroupsHelp) {
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    const Case cases[] = {
        {{"help"}, program_help_text()},
        {{"help", "check"}, subcommand_help_text(*find_subcommand_doc("check"))},
        {{"help", "list", "units"}, subcommand_help_text(*find_subcommand_doc("list units"))},
        {{"help", "export"}, group_help_text("export")},
        {{"export", "--help"}, group_help_text("export")},
        {{"list", "-h"}, group_help_text("list")},
        {{"import", "--help"}, group_help_text("import")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.size() > 1 ? c.args[0] + " " + c.args[1] : c.args[0]);
        const auto r = test::run_korvlib(c.args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, c.out);
    }
    for (const char* group : {"list", "export", "import"}) {
        const std::string text = group_help_text(group);
        for (const SubcommandDoc& doc : subcommand_docs()) {
            const bool member = std::string(doc.name).rfind(std::string(group) + " ", 0) == 0;
            EXPECT_EQ(text.find("korvlib " + std::string(doc.name) + " ") != std::string::npos,
                      member)
                << group << ": " << doc.name;
        }
    }
    // A folder named help is still opened by the editor when written as one.
    EXPECT_EQ(parse_command_line({"./help"}).action, Action::editor);
    EXPECT_EQ(parse_command_line({"--", "help"}).action, Action::editor);
}

TEST(Help, EveryTextFitsATerminal) {
    auto check_lines = [](const std::string& text, std::size_t most_lines) {
        std::size_t lines = 0;
        for (std::size_t at = 0; at < text.size(); ++lines) {
            const std::size_t end = text.find('\n', at);
            // The length leaves out the newline, so a line of 79 characters passes and one of 80
            // fails.
            EXPECT_LT(end - at, 80u) << text.substr(at, end - at);
            at = end + 1;
        }
        EXPECT_LE(lines, most_lines);
    };
    check_lines(program_help_text(), 24);
    for (const SubcommandDoc& doc : subcommand_docs()) {
        SCOPED_TRACE(doc.name);
        const std::string text = subcommand_help_text(doc);
        check_lines(text, 40);
        // The usage (wrapped between options where it is long), then a blank line.
        std::string usage = text.substr(0, text.find("\n\n"));
        // Undoes the wrapping: a newline and the indentation behind it shrink to one blank, so
        // "[DIR]\n    [-q]" becomes "[DIR] [-q]" and can be compared with the unwrapped synopsis.
        for (std::size_t at; (at = usage.find("\n ")) != std::string::npos;) {
            const std::size_t end = usage.find_first_not_of(' ', at + 1);
            usage.replace(at, end - at, " ");
        }
        EXPECT_EQ(usage, "usage: " + synopsis_line(doc));
        for (const OptionDoc& o : doc.options) {
            // The two blanks in front tie the label to its entry in the option list, not to a
            // mention inside a sentence.
            EXPECT_NE(text.find("  " + option_label(o)), std::string::npos) << option_label(o);
        }
        for (int s = 0; s < 3; ++s) {
            EXPECT_NE(text.find("  " + std::to_string(s) + "  "), std::string::npos);
        }
        // The blank behind the name keeps a longer name that merely begins with this one from
        // matching.
        EXPECT_NE(program_help_text().find("korvlib " + std::string(doc.name) + " "),
                  std::string::npos);
    }
}

// The README's table of exit statuses is the description's, row for row.
TEST(Help, TheReadmeHoldsTheExitStatusesOfTheDescription) {
    std::ifstream in(std::string(KORV_SOURCE_DIR) + "/README.md", std::ios::binary);
    std::stringstream readme;
    readme << in.rdbuf();
    const std::string table = exit_status_table();
    EXPECT_NE(readme.str().find("\n" + table + "\n"), std::string::npos)
        << "README.md's exit-status table should read:\n"
        << table;
    for (const SubcommandDoc& doc : subcommand_docs()) {
        EXPECT_NE(table.find(std::string("\n| ") + doc.name + " | "), std::string::npos)
            << doc.name;
    }
}

TEST(Help, TheManPageIsFilledInFromTheDescription) {
    // The template has three markers, each in a roff comment, and a last section without one,
    // which must come through untouched.
    const std::string page = man_page(
        ".TH KORVLIB 1\n.SH SYNOPSIS\n.\\\" [synopsis]\n.SH SUBCOMMANDS\n.\\\" [subcommands]\n"
        ".SH EXIT STATUS\n.\\\" [exit-status]\n.SH FILES\nkept as it is\n");
    EXPECT_EQ(page.find("[synopsis]"), std::string::npos);
    EXPECT_EQ(page.find("[subcommands]"), std::string::npos);
    EXPECT_EQ(page.find("[exit-status]"), std::string::npos);
    const std::string end = ".SH FILES\nkept as it is\n";
    EXPECT_EQ(page.substr(page.size() - end.size()), end);
    const SubcommandDoc* check = find_subcommand_doc("check");
    ASSERT_NE(check, nullptr);
    // Hyphens of options are escaped as \- in roff, so they print as plain minus signs that can be
    // copied into a shell.
    EXPECT_NE(page.find(".B korvlib check\n[DIR] [\\-\\-strict] [\\-q] [\\-\\-format text|json]\n"),
              std::string::npos);
    EXPECT_NE(page.find(".TP\n\\fB\\-q\\fR, \\fB\\-\\-quiet\\fR\n"), std::string::npos);
    EXPECT_NE(page.find(".B check\n0: " + std::string(check->exits[0])), std::string::npos);
    // Each line that starts with a dot is one of the requests the page uses: a text of the
    // description that starts with one is guarded, never taken for a request.
    const std::vector<std::string> requests = {"TH", "SH", "SS", "TP", "PP", "B",  "BR",  "RI",
                                               "I",  "br", "RS", "RE", "nf", "fi", "\\\""};
    std::istringstream lines(page);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] != '.') continue;
        // For ".TH KORVLIB 1" the blank is at 3, which leaves the two characters "TH". For ".PP"
        // there is no blank, and substr cuts the huge length down to the rest of the line.
        const std::string request = line.substr(1, line.find(' ') - 1);
        EXPECT_NE(std::find(requests.begin(), requests.end(), request), requests.end()) << line;
    }
}

}  // namespace
}  // namespace korv
