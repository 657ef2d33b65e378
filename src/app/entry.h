#pragma once

// The program: argument handling, the single-instance rule, the windows and the event loop.
int velocitroneMain(int argc, char** argv);
