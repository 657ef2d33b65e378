#pragma once

// velocitrone --free-ram [--deep]: RAM recovery without a window, the steps and the result
// printed as lines. 0 when it ran to the end, 1 when a signal ended it early (the blocks are
// released and the result printed all the same) or the output failed, 2 for bad arguments.
int freeRamMain(int argc, char** argv);
