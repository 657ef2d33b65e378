#pragma once

// CPU load in percent, 0 to 100; throttled to one reading a second.
double GetCpuLoad();
