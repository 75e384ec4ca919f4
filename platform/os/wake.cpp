#include "platform/os/wake.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>

namespace os {
namespace {

std::atomic<int> read_end{-1};
std::atomic<int> write_end{-1};
// A byte is in the pipe that the loop has not yet taken.
std::atomic<bool> waiting{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "read from a signal handler");

void MakePipe() {
    static std::once_flag once;
    std::call_once(once, [] {
        int ends[2];
        if (pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) return;
        read_end = ends[0];
        write_end = ends[1];
    });
}

}  // namespace

int WakeFd() {
    MakePipe();
    return read_end;
}

void WakeLoop() {
    // No call_once here: a signal handler may not take its lock. The pipe is made by
    // whoever catches the signals or queues calls, before any wake is needed.
    const int fd = write_end.load();
    if (fd < 0 || waiting.exchange(true)) return;
    const int saved = errno;
    const char byte = 1;
    // A full pipe already holds a wake.
    (void)!write(fd, &byte, 1);
    errno = saved;
}

void TakeWakes() {
    const int fd = read_end.load();
    if (fd < 0) return;
    char bytes[64];
    while (read(fd, bytes, sizeof bytes) > 0) {
    }
    // Cleared after the read: a wake asked for meanwhile is seen by the look that
    // follows, and one asked for after this writes a byte for the next wait.
    waiting = false;
}

}  // namespace os
