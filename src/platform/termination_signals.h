#pragma once

// Catches SIGTERM, SIGHUP and SIGINT (the last two unless they were ignored when the program
// was started, as under nohup) and turns each into a byte on a pipe, so the event loop
// can end the program in an orderly way. Returns the pipe's read end (-1 on failure). From the
// first signal on, waits in Sleep end early, and a process that has not ended two seconds later
// is ended at once (a save in progress is atomic, so the old settings file stays whole).
int watchTerminationSignals();
// Whether a termination signal has arrived.
bool terminationRequested();
