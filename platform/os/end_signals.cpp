#include "platform/os/end_signals.h"

#include <errno.h>
#include <signal.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <atomic>

#include "platform/os/wake.h"

namespace os {

namespace {

constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP};
volatile sig_atomic_t first_signal = 0;
volatile sig_atomic_t first_from_parent = 0;
volatile sig_atomic_t twin_seen = 0;
// When the first came, in milliseconds of the monotonic clock.
std::atomic<long long> first_ms{0};
// The process that started the program: run.sh passes each end signal on to the window.
volatile sig_atomic_t parent = 0;
// What a close asked for now waits for, while a notice lives.
std::atomic<const char*> notice_what{nullptr};
// Notices go to a terminal only: no line for a log.
volatile sig_atomic_t notices_said = 0;
static_assert(std::atomic<long long>::is_always_lock_free && std::atomic<const char*>::is_always_lock_free,
              "read from a signal handler");

long long NowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

bool FromParent(const siginfo_t* info) {
    return info && info->si_code == SI_USER && parent > 1 && info->si_pid == static_cast<pid_t>(parent);
}

void Say(const char* text) { (void)!write(STDERR_FILENO, text, strlen(text)); }

// Only what a signal handler may call.
void SayWhatTheCloseWaitsFor(int signal_number) {
    const char* what = notice_what.load();
    if (!what || !notices_said || signal_number == SIGHUP) return;
    const int saved = errno;
    // The terminal has echoed "^C" where the cursor stood, with no line feed.
    if (signal_number == SIGINT) Say("\n");
    Say(program_invocation_short_name);
    Say(": the window closes after ");
    Say(what);
    Say(signal_number == SIGINT ? "; Ctrl-C again ends it at once.\n" : "; a second SIGTERM ends it at once.\n");
    errno = saved;
}

void Noted(int signal_number, siginfo_t* info, void*) {
    const int from_parent = FromParent(info) ? 1 : 0;
    if (first_signal == signal_number && first_from_parent != from_parent && !twin_seen &&
        NowMs() - first_ms.load() < kTwinMilliseconds) {
        // One request by two roads: a logout or a stopped service unit signals every
        // process of the session, the window and run.sh, which passes it on too.
        twin_seen = 1;
        return;
    }
    if (first_signal != 0) {
        // Asked again: the close has not ended the program, the user wants it gone.
        ::signal(signal_number, SIG_DFL);
        ::raise(signal_number);  // delivered as this handler returns
        return;
    }
    first_ms = NowMs();
    first_from_parent = from_parent;
    first_signal = signal_number;
    SayWhatTheCloseWaitsFor(signal_number);
    WakeLoop();
}

void NoEnd(int) {}

}  // namespace

void CatchEndSignals() {
    parent = static_cast<sig_atomic_t>(getppid());
    notices_said = isatty(STDERR_FILENO) ? 1 : 0;
    // A handler, not SIG_IGN, which programs started later would inherit.
    struct sigaction gone_reader {};
    gone_reader.sa_handler = NoEnd;
    gone_reader.sa_flags = SA_RESTART;
    sigemptyset(&gone_reader.sa_mask);
    sigaction(SIGPIPE, &gone_reader, nullptr);
    WakeFd();  // made before the first signal can wake it
    for (const int signal_number : kEndSignals) {
        struct sigaction before {};
        if (sigaction(signal_number, nullptr, &before) != 0 || before.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_sigaction = Noted;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        for (const int other : kEndSignals) sigaddset(&action.sa_mask, other);
        // No SA_RESTART: a wait in progress wakes up at once.
        sigaction(signal_number, &action, nullptr);
    }
}

int EndSignal() { return first_signal; }

void EndAsSignalled() {
    const int signal_number = first_signal;
    if (signal_number == 0) return;
    ::signal(signal_number, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal_number);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal_number);
}

// The outermost wait is the one said: a design inside the workbook batch does not end
// the wait, the batch and its save do.
EndSignalNotice::EndSignalNotice(const char* what) : previous_(notice_what.load()) {
    if (!previous_) notice_what = what;
}

EndSignalNotice::~EndSignalNotice() { notice_what = previous_; }

const char* EndSignalNoticeNow() { return notice_what.load(); }

}  // namespace os
