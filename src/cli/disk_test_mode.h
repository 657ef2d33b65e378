#pragma once

// velocitrone --disk-test [DIR]: the disk test without a window, in DIR or else the program's
// folder. Prints each finished step, then "Results" with "Write speed: N MB/s" and
// "Read speed: N MB/s", or the reason it could not run. 0 when both phases ran to their end,
// 1 when the test failed or a signal stopped it, 2 for bad arguments.
int diskTestMain(int argc, char** argv);
