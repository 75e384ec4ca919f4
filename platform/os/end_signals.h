#pragma once
// The signals that ask a program to end: SIGINT (Ctrl-C in a terminal), SIGTERM (kill,
// a logout) and SIGHUP (a closed terminal). The first is only noted, so that the main
// loop can close the main window as its close box does; a second one ends the process
// at once, as that signal does by default. Only the first signal's twin is the same
// request: the same signal once from the parent (run.sh passes signals on) and once
// from elsewhere at about the same time, as a logout sends it to every process. A
// signal the program was started with ignored (nohup, a background job) stays ignored.
// Each noted signal wakes the loop (os::WakeLoop).
// SIGPIPE is caught too, and does nothing: a write to an output whose reader has gone
// ("| tee" after a Ctrl-C, a session's log at a logout) fails instead of ending the
// window before its close. Programs it starts get the default back at exec.

namespace os {

void CatchEndSignals();
// The first such signal since CatchEndSignals, 0 for none. Safe to poll from any loop.
int EndSignal();
// After the ordinary close: when a signal asked for it, ends the process as that signal
// does by default, so that its parent sees the usual status (130, 143, 129).
// Returns when none came.
void EndAsSignalled();

// How long after the first signal its copy from the other road still counts as its
// twin; later, the same signal is a second request.
constexpr int kTwinMilliseconds = 1000;

// While one lives (on the user-interface thread, around a wait that holds the loop),
// a first Ctrl-C or SIGTERM also says on the terminal that the window closes only after
// `what` and that a second one ends it at once, a Ctrl-C's on a line of its own below
// the terminal's "^C"; inside another, the outer one's `what` is said. `what` lives as
// long as the program (a literal). Says nothing where stderr was no terminal at
// CatchEndSignals.
class EndSignalNotice {
public:
    explicit EndSignalNotice(const char* what);
    ~EndSignalNotice();
    EndSignalNotice(const EndSignalNotice&) = delete;
    EndSignalNotice& operator=(const EndSignalNotice&) = delete;

private:
    const char* previous_;
};

// What a first Ctrl-C would name now (the outermost living notice's `what`), also where
// stderr is no terminal; nullptr while none lives.
const char* EndSignalNoticeNow();

}  // namespace os
