// The end signals, each case in a child process of its own: the signals' handling is
// the whole process's, and a case ends its process as the signal does.
#include "platform/os/end_signals.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// In the child: a check that fails ends it with status 2 and says why on stderr.
void Require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "not so: %s\n", what);
    std::_Exit(2);
}

// Ends the child with status 0 once every check held.
[[noreturn]] void Held() { std::_Exit(0); }

class EndSignals : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(EndSignals, AreOnlyNotedUntilTheCloseAndThenEndTheProcessAsTheSignalDoes) {
    // Status 130, 143 and 129 for the shell that started it.
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal_number);
        EXPECT_EXIT(
            {
                os::CatchEndSignals();
                Require(os::EndSignal() == 0, "no signal before one came");
                ::raise(signal_number);
                Require(os::EndSignal() == signal_number, "the signal is noted");
                // The window's close would run here: the process is still alive.
                os::EndAsSignalled();
                Require(false, "EndAsSignalled returned after a signal");
            },
            ::testing::KilledBySignal(signal_number), "");
    }
}

TEST_F(EndSignals, WithoutASignalTheEndIsTheProgramsOwn) {
    EXPECT_EXIT(
        {
            os::CatchEndSignals();
            os::EndAsSignalled();
            Held();
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(EndSignals, ASecondSignalEndsTheProcessAtOnceByItsOwnNumber) {
    struct Case {
        int first, second;
    };
    for (const Case c : {Case{SIGTERM, SIGTERM}, Case{SIGINT, SIGINT}, Case{SIGINT, SIGHUP}, Case{SIGHUP, SIGTERM}}) {
        SCOPED_TRACE(testing::Message() << c.first << " then " << c.second);
        EXPECT_EXIT(
            {
                os::CatchEndSignals();
                ::raise(c.first);
                Require(os::EndSignal() == c.first, "the first signal is noted");
                ::raise(c.second);
                Require(false, "the second signal did not end the process");
            },
            ::testing::KilledBySignal(c.second), "");
    }
}

TEST_F(EndSignals, ASignalIgnoredAtTheStartStaysIgnored) {
    // As under nohup (SIGHUP) or as a background job of a script (SIGINT); the signals
    // that were not ignored are still noted.
    for (const int ignored : {SIGHUP, SIGINT, SIGTERM}) {
        SCOPED_TRACE(ignored);
        EXPECT_EXIT(
            {
                ::signal(ignored, SIG_IGN);
                os::CatchEndSignals();
                ::raise(ignored);
                Require(os::EndSignal() == 0, "the ignored signal was noted");
                struct sigaction now {};
                sigaction(ignored, nullptr, &now);
                Require(now.sa_handler == SIG_IGN, "the ignored signal is ignored no more");
                const int other = ignored == SIGTERM ? SIGINT : SIGTERM;
                ::raise(other);
                Require(os::EndSignal() == other, "a signal that was not ignored is noted");
                // The ignored one is no second request either.
                ::raise(ignored);
                Held();
            },
            ::testing::ExitedWithCode(0), "");
    }
}

// What a first end signal (Ctrl-C unless said) says on the terminal, with these notices
// living, the first named outermost. Runs in a child whose stderr is a terminal (a pty),
// or else a pipe, as "| tee" or a session's log.
std::string NoticeSaid(const std::vector<const char*>& living, const std::vector<const char*>& gone = {},
                       int signal_number = SIGINT, bool terminal_stderr = true) {
    int master = -1, terminal = -1;
    if (terminal_stderr) {
        if (openpty(&master, &terminal, nullptr, nullptr, nullptr) != 0) return "no pty";
    } else {
        int ends[2];
        if (pipe(ends) != 0) return "no pipe";
        master = ends[0];
        terminal = ends[1];
    }
    const pid_t child = fork();
    if (child < 0) return "no fork";
    if (child == 0) {
        ::alarm(10);
        dup2(terminal, STDERR_FILENO);
        os::CatchEndSignals();
        // Notices that lived and went before the signal leave nothing behind.
        for (const char* what : gone) {
            const os::EndSignalNotice passed(what);
        }
        std::vector<std::unique_ptr<os::EndSignalNotice>> notices;
        for (const char* what : living) notices.push_back(std::make_unique<os::EndSignalNotice>(what));
        ::raise(signal_number);
        std::_Exit(os::EndSignal() == signal_number ? 0 : 3);
    }
    close(terminal);
    std::string said;
    char buffer[256];
    pollfd ready{master, POLLIN, 0};
    while (master >= 0 && poll(&ready, 1, 2000) == 1) {
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) break;  // EIO (a pty) or the end (a pipe) once the child has gone
        said.append(buffer, static_cast<std::size_t>(n));
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (master >= 0) close(master);
    if (WIFSIGNALED(status)) return "the child ended by signal " + std::to_string(WTERMSIG(status));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child failed";
    // The terminal turns each line feed into CR LF.
    std::erase(said, '\r');
    return said;
}

TEST(EndSignalNotice, AFirstCtrlCSaysWhatTheOutermostLivingWaitIsFor) {
    struct Case {
        std::vector<const char*> living, gone;
        std::string said;
        int signal_number = SIGINT;
        bool terminal_stderr = true;
    };
    // A Ctrl-C's notice starts a line of its own: the terminal has echoed "^C" and no
    // line feed.
    const std::string prefix = "\n" + std::string(program_invocation_short_name) + ": the window closes after ";
    const std::string again = "; Ctrl-C again ends it at once.\n";
    const std::string term_prefix = prefix.substr(1);
    const Case cases[] = {
        {{}, {}, ""},
        {{"the design under way"}, {}, prefix + "the design under way" + again},
        // A design inside the batch: the close waits for the batch and its save.
        {{"the workbook batch and its save", "the design under way"}, {}, prefix + "the workbook batch and its save" + again},
        // Between the batch's designs.
        {{"the workbook batch and its save"}, {"the design under way"}, prefix + "the workbook batch and its save" + again},
        // A batch that has ended leaves a later design its own notice.
        {{"the design under way"}, {"the workbook batch and its save"}, prefix + "the design under way" + again},
        {{}, {"the design under way"}, ""},
        // A TERM names its own second; a hang-up has no terminal left to read it.
        {{"the design under way"}, {}, term_prefix + "the design under way; a second SIGTERM ends it at once.\n",
         SIGTERM},
        {{"the design under way"}, {}, "", SIGHUP},
        // No terminal: nothing is said; the notice is no line for a log.
        {{"the design under way"}, {}, "", SIGINT, false},
        {{"the design under way"}, {}, "", SIGTERM, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        EXPECT_EQ(NoticeSaid(c.living, c.gone, c.signal_number, c.terminal_stderr), c.said);
    }
}

TEST_F(EndSignals, AWriteToAGoneReaderFailsWithoutEndingTheProcessOrWhatItStarts) {
    // "| tee" after the Ctrl-C that ended tee, or a session's log at a logout: the window
    // still has its close to run. A program it starts ends by SIGPIPE as usual.
    EXPECT_EXIT(
        {
            os::CatchEndSignals();
            int ends[2];
            Require(pipe(ends) == 0, "a pipe");
            close(ends[0]);
            errno = 0;
            Require(write(ends[1], "x", 1) == -1 && errno == EPIPE, "the write fails with EPIPE");
            const pid_t started = fork();
            if (started == 0) {
                execl("/bin/sh", "sh", "-c", "kill -PIPE $$; exit 0", static_cast<char*>(nullptr));
                std::_Exit(127);
            }
            int status = 0;
            waitpid(started, &status, 0);
            Require(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE, "a started program ends by SIGPIPE");
            Held();
        },
        ::testing::ExitedWithCode(0), "");
}

// A logout or a stopped service unit signals every process of the session: the window
// gets the signal itself and once more from run.sh, its parent, which passes signals on.
struct Step {
    int signal_number;
    bool from_parent;  // else from another process, as a logout sends it
    int delay_ms = 0;  // before it is sent
};

// kill() from a process that is not the target's parent.
void SignalFromElsewhere(pid_t target, int signal_number) {
    const pid_t sender = fork();
    if (sender == 0) std::_Exit(kill(target, signal_number) == 0 ? 0 : 1);
    if (sender > 0) waitpid(sender, nullptr, 0);
}

// Runs the steps against a child that caught the end signals, each step handled before
// the next is sent. What became of it: "closed by N" when it lived through the steps
// and then ended by its first signal, "ended by N" when a step ended it at once. The
// child may end while it is being answered: the answers go without SIGPIPE.
std::string Outcome(const std::vector<Step>& steps) {
    int asks[2], lived[2], answers[2];
    if (pipe(asks) != 0 || pipe(lived) != 0 || socketpair(AF_UNIX, SOCK_STREAM, 0, answers) != 0) return "no pipes";
    const pid_t child = fork();
    if (child < 0) return "no fork";
    if (child == 0) {
        ::alarm(10);
        os::CatchEndSignals();
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const char ask = static_cast<char>(i);
            if (write(asks[1], &ask, 1) != 1) std::_Exit(3);
            // The signal is sent before the answer: it is handled before the answer is read.
            char answer;
            while (read(answers[1], &answer, 1) != 1) {
            }
        }
        if (write(lived[1], "y", 1) != 1) std::_Exit(3);
        os::EndAsSignalled();
        std::_Exit(4);
    }
    close(asks[1]);
    close(answers[1]);
    close(lived[1]);
    char ask;
    while (read(asks[0], &ask, 1) == 1) {
        const Step& step = steps.at(static_cast<std::size_t>(ask));
        if (step.delay_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(step.delay_ms));
        if (step.from_parent) kill(child, step.signal_number);
        else SignalFromElsewhere(child, step.signal_number);
        if (send(answers[0], "s", 1, MSG_NOSIGNAL) != 1) break;
    }
    int status = 0;
    waitpid(child, &status, 0);
    char lived_through;
    const bool closed = read(lived[0], &lived_through, 1) == 1;
    close(asks[0]);
    close(answers[0]);
    close(lived[0]);
    if (!WIFSIGNALED(status)) return "exited with " + std::to_string(WEXITSTATUS(status));
    return (closed ? "closed by " : "ended by ") + std::to_string(WTERMSIG(status));
}

TEST(EndSignalTwins, TheSameSignalFromTheParentAndFromElsewhereAtOnceIsOneRequest) {
    const std::string closed_by_term = "closed by " + std::to_string(SIGTERM);
    const std::string ended_by_term = "ended by " + std::to_string(SIGTERM);
    const std::string ended_by_int = "ended by " + std::to_string(SIGINT);
    const int late = os::kTwinMilliseconds + 300;
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::string outcome;
    };
    const Case cases[] = {
        {"from elsewhere, then passed on", {{SIGTERM, false}, {SIGTERM, true}}, closed_by_term},
        {"passed on, then from elsewhere", {{SIGTERM, true}, {SIGTERM, false}}, closed_by_term},
        // The user's second Ctrl-C or kill, which run.sh passes on.
        {"passed on twice", {{SIGTERM, true}, {SIGTERM, true}}, ended_by_term},
        {"from elsewhere twice", {{SIGTERM, false}, {SIGTERM, false}}, ended_by_term},
        {"another signal passed on", {{SIGTERM, false}, {SIGINT, true}}, ended_by_int},
        // Only one twin: a request after it is a second one.
        {"a third", {{SIGTERM, false}, {SIGTERM, true}, {SIGTERM, true}}, ended_by_term},
        // Sent later from another terminal or a task manager: a second request.
        {"passed on, then from elsewhere later", {{SIGTERM, true}, {SIGTERM, false, late}}, ended_by_term},
    };
    for (const Case& c : cases) EXPECT_EQ(Outcome(c.steps), c.outcome) << c.what;
}

}  // namespace
