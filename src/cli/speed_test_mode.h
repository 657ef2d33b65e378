#pragma once

// velocitrone --speed-test: the Internet speed test without a window, with the link and pass
// phrase of links.ini as the window takes them. Prints each finished step, then "Results" and
// "Current Bandwidth: ..." or "Unable to Connect to Server". 0 when a speed was measured, 1 when
// the test failed or a signal stopped it, 2 for bad arguments.
int speedTestMain(int argc, char** argv);
