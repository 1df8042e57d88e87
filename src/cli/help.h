// The one description of the command line: every subcommand with its operands, options and
// exit statuses. `korvlib --help`, `korvlib SUBCOMMAND --help`, the reading of the command
// line and the man page (made from it when the program is built) all come from here, so
// they cannot say different things.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command.h"

namespace korv {

struct OptionDoc {
    char short_name = 0;                 // 'o' for -o, 0 for none
    const char* long_name = "";          // "output" for --output, "" for none
    const char* value = "";              // the value's name ("FILE", "text|json"), "" for a switch
    bool required = false;               // the subcommand cannot run without it
    const char* text = "";               // what it does, one sentence
    OptionKind kind = OptionKind::flag;  // how its value is read and checked
    // Puts the value, as its kind read it, into the command.
    void (*apply)(Command& cmd, const OptionValue& value) = nullptr;
};

struct SubcommandDoc {
    const char* name;      // "check", "list library": the words that name it
    const char* operands;  // as the usage shows them: "[DIR]", "A B"
    int min_operands;      // how many words may follow the name
    int max_operands;
    const char* summary;  // what it does, in a few words (the usage list of --help)
    const char* text;     // what it does, a paragraph
    std::vector<OptionDoc> options;
    std::array<const char*, 3> exits;  // what the exit statuses 0, 1 and 2 mean
    Command::Action action;            // what the command line asks for with these words
    RunSubcommand run;                 // runs it; nullptr when this build has it not
};

// Every subcommand, in the order the help lists them: the one table the command line is
// read and run by. A subcommand or an option is added by adding its row here.
const std::vector<SubcommandDoc>& subcommand_docs();
// The subcommand of that name ("list units"), or nullptr.
const SubcommandDoc* find_subcommand_doc(std::string_view name);
// The option of a subcommand by its name as written ("-o", "--output"), or nullptr.
const OptionDoc* find_option_doc(const SubcommandDoc& doc, std::string_view written);
// True when the option of that name takes a value wherever it is used.
bool option_takes_value(std::string_view written);

// "-o, --output FILE" and the like, as a help line names an option.
std::string option_label(const OptionDoc& option);
// "korvlib check [DIR] [--strict] [-q] [--format text|json]".
std::string synopsis_line(const SubcommandDoc& doc);

// korvlib --help: one screen (at most 24 lines of fewer than 80 columns).
std::string program_help_text();
// korvlib SUBCOMMAND --help: the usage, what it does, the options and the exit statuses.
std::string subcommand_help_text(const SubcommandDoc& doc);
// The short usage said after a usage error that concerns no one subcommand.
std::string usage_text();
// The usage said after a usage error of that subcommand: its synopsis and where its help is.
std::string usage_text(const SubcommandDoc& doc);

// A group of subcommands named by one first word ("list", "export", "import"): the usage of
// each, and the help (the usage, then what each does).
std::string group_usage_text(std::string_view group);
std::string group_help_text(std::string_view group);

// The README's table of exit statuses (Markdown): every subcommand's, as its help gives
// them, between the rule for all and the editor's.
std::string exit_status_table();

// The man page: page_template with the lines `.\" [synopsis]`, `.\" [subcommands]` and
// `.\" [exit-status]` replaced by those sections' text in roff.
std::string man_page(std::string_view page_template);

}  // namespace korv
