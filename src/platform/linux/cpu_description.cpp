/*
 * Picks a processor name and a clock rate out of text already read from the system's files. The
 * name search keeps one slot for each known key, so the rank of the keys decides and not the order
 * of the lines. Text that doesn't fit gives an empty name or 0.
 */
#include "platform/linux/cpu_description.h"

#include <cerrno>
#include <cstdlib>

#include "platform/linux/file_text.h"

namespace {

// The value of "key : value" when the line's key is exactly `key`.
bool valueOf(const std::string& line, const char* key, std::string& value) {
    // Split at the first colon, so the value may hold more of them.
    size_t colon = line.find(':');
    if (colon == std::string::npos || trimmed(line.substr(0, colon)) != key)
        return false;
    value = trimmed(line.substr(colon + 1));
    return true;
}

std::string cutToLimit(std::string name) {
    if (name.size() <= kMaxDescribedName)
        return name;
    // name[end] is the first byte dropped. If a two-byte character fills bytes 254 and 255, end
    // steps back to 254 and the whole character goes.
    size_t end = kMaxDescribedName;
    // Continuation bytes (10xxxxxx) belong to the character started before them.
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
        --end;
    return trimmed(name.substr(0, end));
}

} // namespace

std::string processorNameOfCpuinfo(const std::string& text) {
    static const char* const keys[] = {"model name", "Hardware", "Processor"};
    std::string found[3];
    forEachLine(text, [&](const std::string& line) {
        std::string value;
        for (int i = 0; i < 3; ++i)
            if (found[i].empty() && valueOf(line, keys[i], value))
                found[i] = cutToLimit(value);
    });
    for (const std::string& name : found)
        if (!name.empty())
            return name;
    return "";
}

double clockMhzOfCpufreq(const std::string& text) {
    std::string digits = trimmed(text);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    // strtoull reports overflow only through errno and never clears it.
    errno = 0;
    unsigned long long khz = std::strtoull(digits.c_str(), nullptr, 10);
    if (errno == ERANGE)
        return 0;
    // 3600000 kHz gives 3600 MHz.
    return double(khz) / 1000.0;
}
