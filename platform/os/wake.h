#pragma once
// What wakes the user-interface thread's wait: a call queued from a worker thread and an
// end signal each write a byte into one pipe, which the desktop loop watches along with
// the display, so that it sleeps until something happens instead of polling.

namespace os {

// The pipe's read end (non-blocking, closed on exec), made at the first call; -1 when
// no pipe could be made (the loop then sees queued calls only at its next event).
int WakeFd();
// Wakes the waiting loop. Safe from any thread and from a signal handler; a wake that
// is already waiting is not written twice.
void WakeLoop();
// The loop's side, before it looks at what woke it: the waiting wakes are read away.
void TakeWakes();

}  // namespace os
