#pragma once
#include <string>

#include "optimizers/optimizer.h"

class Settings;

// An optimizer run's inputs: the connection as the Internet page's settings hold it (type,
// speed and unit), the program's folder and the system's name.
OptimizerInputs optimizerInputs(const Settings& settings, const std::string& appDir,
                                const std::string& osName);
