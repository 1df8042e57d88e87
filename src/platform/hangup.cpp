#include "platform/hangup.h"

#include <signal.h>

#include <csignal>

namespace korv {

namespace {

// A signal handler can only leave a note in a variable of this kind; it is the program's
// one piece of state outside its modules, and only the handler writes it.
volatile std::sig_atomic_t g_hangup = 0;
struct sigaction g_previous {};

extern "C" void note_hangup(int) {
    g_hangup = 1;
}

}  // namespace

HangupWatch::HangupWatch() {
    g_hangup = 0;
    struct sigaction sa {};
    sa.sa_handler = note_hangup;
    sigemptyset(&sa.sa_mask);
    // Calls that were waiting go on; the program looks at the note at its next poll.
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGHUP, &sa, &g_previous);
}

HangupWatch::~HangupWatch() {
    ::sigaction(SIGHUP, &g_previous, nullptr);
    g_hangup = 0;
}

bool hangup_noted() {
    return g_hangup != 0;
}

}  // namespace korv
