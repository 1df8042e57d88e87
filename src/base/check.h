// Programming errors: a call that the program's own code must never make, such as a push
// past the capacity of a fixed stack. In a release build the caller goes on with its
// harmless refusal; in the test build (KORV_STRICT) the error is loud: it aborts with the
// text, so the soak and unit tests find any path that reaches it. A test that checks the
// release behaviour of such a call catches the errors with a ProgrammingErrorTrap.
#pragma once

namespace korv {

// Reports a programming error (see above); returns in a release build.
void programming_error(const char* what);

// While one lives, programming errors are counted instead of aborting (tests only).
class ProgrammingErrorTrap {
  public:
    ProgrammingErrorTrap();
    ~ProgrammingErrorTrap();
    ProgrammingErrorTrap(const ProgrammingErrorTrap&) = delete;
    ProgrammingErrorTrap& operator=(const ProgrammingErrorTrap&) = delete;

    int count() const { return m_count; }
    const char* last() const { return m_last; }

  private:
    friend void programming_error(const char* what);
    ProgrammingErrorTrap* m_outer;
    int m_count = 0;
    const char* m_last = nullptr;
};

}  // namespace korv
