// FIND in the lists (the library list, the unit list, the unit picker): the operator types
// a part of a name, or an entry number, into the name prompt, and the list moves its
// cursor to the entry found. The text is kept for the run, so that a second key looks for
// it again, in whichever list.
#pragma once

#include <string>

#include "ui/frames.h"
#include "ui/pointer.h"
#include "ui/pointer_placement.h"

namespace korv {

// NAME holds TEXT somewhere, letters compared without regard to case. An empty TEXT is
// held by every name.
bool name_holds(const std::string& name, const std::string& text);

// TEXT is made of digits only: it names an entry by its number. VALUE is then the number,
// or -1 when it is too large to be the number of any entry.
bool entry_number(const std::string& text, int& value);

// Looks for TEXT among COUNT entries (counted from 0) with the cursor on entry FROM. A
// text of digits only is an entry number, NUMBER_BASE being the number the list shows for
// entry 0 (1 for the library list, 0 for the unit slots). Any other text is a part of a
// name: the entries after FROM are tried in turn, wrapping round from the last to the
// first and ending with FROM itself; name_of(i) gives entry i's name (empty for an entry
// without one, such as an empty slot). The entry found, or -1.
template <class NameOf>
int find_in_list(const std::string& text, int count, int from, int number_base, NameOf name_of) {
    int number = 0;
    if (entry_number(text, number)) {
        const int i = number < 0 ? -1 : number - number_base;
        return i >= 0 && i < count ? i : -1;
    }
    for (int step = 1; step <= count; ++step) {
        const int i = (from + step) % count;
        const std::string name = name_of(i);
        if (!name.empty() && name_holds(name, text)) return i;
    }
    return -1;
}

// The prompt and the message of FIND, and the text looked for last.
class ListFinder {
  public:
    ListFinder(Frames& frames, Pointer& pointer, PointerPlacement& placement)
        : m_frames(frames), m_pointer(pointer), m_placement(placement) {}

    // The name prompt "FIND NAME OR NUMBER : ". The text typed, kept for again(); empty
    // when the operator cancelled or typed nothing.
    std::string ask();
    // The text looked for last; the prompt when there is none yet.
    std::string again();
    // "NOT FOUND...  ENTER ANYKEY" in the message frame, until a key or a click.
    void not_found();

  private:
    Frames& m_frames;
    Pointer& m_pointer;
    PointerPlacement& m_placement;
    std::string m_text;
};

}  // namespace korv
