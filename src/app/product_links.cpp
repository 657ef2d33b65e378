#include "app/product_links.h"

#include <exception>
#include <utility>

#include "platform/files.h"
#include "probe/pautostart.h"
#include "text/text_values.h"

#ifndef VELOCITRONE_WEB_HOST
#error "VELOCITRONE_WEB_HOST comes from the build settings"
#endif

std::string ToUrl(const std::string& text) {
    return text.find("://") != std::string::npos ? text : "http://" + text;
}

const char* productWebHost() {
    return VELOCITRONE_WEB_HOST;
}

ProductLinks builtInLinks(const std::string& host) {
    return {host + "/products/velocitrone/", host, host + "/support/downloads/",
            host + "/support/tutorials/"};
}

ProductLinks applyLinksIni(ProductLinks links, std::string iniText) {
    struct Entry {
        const char* key;
        std::string ProductLinks::*address;
        bool seen;
    } entries[] = {
        {"PRODUCT_LINK", &ProductLinks::product, false},
        {"SITE_LINK", &ProductLinks::site, false},
        {"UPDATE_LINK", &ProductLinks::update, false},
        {"TUTORIAL_LINK", &ProductLinks::tutorial, false},
    };
    // Editors on other systems often begin a UTF-8 file with a byte-order mark.
    const std::string bom = "\xEF\xBB\xBF";
    if (iniText.compare(0, bom.size(), bom) == 0)
        iniText.erase(0, bom.size());
    for (const std::string& line : splitLines(iniText)) {
        size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = lowerCase(line.substr(0, eq));
        for (Entry& e : entries) {
            if (e.seen || key != lowerCase(e.key))
                continue;
            // A later line never overrides the first, even when the first one is empty.
            e.seen = true;
            std::string value = trimBlanks(line.substr(eq + 1));
            if (!value.empty())
                links.*e.address = value;
        }
    }
    return links;
}

ProductLinks readProductLinks(const std::string& host, const std::string& iniPath) {
    ProductLinks links = builtInLinks(host);
    if (!fileExists(iniPath))
        return links;
    try {
        return applyLinksIni(std::move(links), readWholeFile(iniPath));
    } catch (const std::exception&) {
        // An unreadable file is as good as none: the built-in addresses still work.
        return builtInLinks(host);
    }
}
