#include "monitors/os_name.h"

// Until the version service reads the system, this build only knows it runs on Linux.
std::string GetOsName() { return "Linux"; }
