#pragma once
#include <string>

// The processor's name in the text of /proc/cpuinfo: the first non-empty "model name", else
// "Hardware", else "Processor" (capital P; "processor" numbers the entries), trimmed and at most
// kMaxDescribedName bytes long (cut before a partial UTF-8 character); empty when none is given.
std::string processorNameOfCpuinfo(const std::string& text);
constexpr size_t kMaxDescribedName = 255;

// The clock in MHz of cpufreq's cpuinfo_max_freq text (kHz); 0 when it is not a positive number.
double clockMhzOfCpufreq(const std::string& text);
