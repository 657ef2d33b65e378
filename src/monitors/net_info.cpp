#include "monitors/net_info.h"

// Not measured yet: the interface-table sampler replaces this.
double GetNetworkRate() { return 0.0; }
