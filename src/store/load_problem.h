// What a loader can say about the file it reads, beside what it loads: where it refused
// the file and why (the line and the reason), and where each record of a loaded file lies
// (for the findings of the consistency check).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/textfile.h"

namespace korv {

// Where a loader refused a file: the line (0 for the file as a whole: not found, not a
// regular file, too large, ...) and why.
struct LoadProblem {
    int line = 0;
    std::string reason;
    bool missing = false;  // there is no file of that name
};

// Lines after those a loader reads: the count line announced fewer entries than follow.
struct LinesLeftOver {
    int count = 0;       // lines after the last one read that hold more than blanks
    int first_line = 0;  // the first of them
};

struct LibraryLayout {
    int count_line = 0;
    int32_t count = 0;
    std::vector<int> entry_line;  // entry_line[n]: the line of entry n (index 0 unused)
    LinesLeftOver left_over;
};

struct UnitPlace {
    int slot = 0;
    int line = 0;               // where the unit's numbers start
    std::vector<int> pin_line;  // pin_line[k]: the line of the X of pin k + 1
};

struct UnitFileLayout {
    int count_line = 0;
    int32_t count = 0;
    std::vector<UnitPlace> units;  // in the order of the file
    LinesLeftOver left_over;
};

struct NamePlace {
    int slot = 0;
    int slot_line = 0;
    int name_line = 0;
};

struct NameFileLayout {
    int count_line = 0;
    int32_t count = 0;
    std::vector<NamePlace> entries;  // in the order of the file
    LinesLeftOver left_over;
};

// The loaders' shared words for what they refuse. Each sets *problem when problem is given
// and returns false, so that a loader says `return refuse(...)`.
bool refuse(LoadProblem* problem, int line, std::string reason);
// The file could not be opened: the reader's refusal, on no line.
bool refuse_file(LoadProblem* problem, const FileRefusal& refusal);
// The count on the first line: the file empty, or the count no number.
bool refuse_count(LoadProblem* problem, const TextReader& in, ReadResult result);
// The run just read is no number; what says what it should have been.
bool refuse_not_number(LoadProblem* problem, const TextReader& in, const char* what);
// The lines left over after the last one a loader read.
LinesLeftOver lines_left_over(const TextReader& in);
// n and the word for what is counted, one or many ("1 entry", "2 entries").
std::string counted(long n, const char* one, const char* many);

}  // namespace korv
