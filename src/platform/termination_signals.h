#pragma once

// Catches SIGTERM, SIGHUP and SIGINT and turns each into a byte on a pipe, so the event loop
// can end the program in an orderly way. Returns the pipe's read end (-1 on failure).
int watchTerminationSignals();
