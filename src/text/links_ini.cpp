/*
 * Scans the text line by line and returns at the first match, so nothing is parsed ahead or kept
 * between calls.
 */
#include "text/links_ini.h"

#include "text/text_values.h"

std::string linksIniValue(const std::string& iniText, const std::string& key) {
    const std::string bom = "\xEF\xBB\xBF";
    size_t at = iniText.compare(0, bom.size(), bom) == 0 ? bom.size() : 0;
    const std::string wanted = lowerCase(key);
    while (at < iniText.size()) {
        size_t end = iniText.find('\n', at);
        if (end == std::string::npos)
            end = iniText.size();
        std::string line = iniText.substr(at, end - at);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Lies past the end of the text when the last line has no LF, which ends the loop.
        at = end + 1;
        size_t eq = line.find('=');
        if (eq != std::string::npos && lowerCase(line.substr(0, eq)) == wanted)
            return trimBlanks(line.substr(eq + 1));
    }
    return "";
}
