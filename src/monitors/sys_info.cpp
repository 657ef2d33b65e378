#include "monitors/sys_info.h"

// Not measured yet: the counter-based sampler replaces this.
double GetCpuLoad() { return 0.0; }
