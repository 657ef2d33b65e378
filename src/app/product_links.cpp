/*
 * Works out the web addresses: the built-in ones are formed from the host, then non-empty values
 * of an ini file replace them one by one.
 */
#include "app/product_links.h"

#include <exception>
#include <utility>

#include "platform/files.h"
#include "probe/pautostart.h"
#include "text/links_ini.h"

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
    // Pairs each key with the member it sets, so one loop serves all four.
    const std::pair<const char*, std::string ProductLinks::*> entries[] = {
        {"PRODUCT_LINK", &ProductLinks::product},
        {"SITE_LINK", &ProductLinks::site},
        {"UPDATE_LINK", &ProductLinks::update},
        {"TUTORIAL_LINK", &ProductLinks::tutorial},
    };
    // An absent or empty key keeps the built-in address.
    for (const auto& [key, address] : entries)
        if (std::string value = linksIniValue(iniText, key); !value.empty())
            links.*address = value;
    return links;
}

ProductLinks readProductLinks(const std::string& host, const std::string& iniPath) {
    ProductLinks links = builtInLinks(host);
    if (!fileExists(iniPath))
        return links;
    try {
        // When reading fails, links may already have been moved from, so the handler builds the
        // addresses again instead of returning it.
        return applyLinksIni(std::move(links), readWholeFile(iniPath));
    } catch (const std::exception&) {
        // An unreadable file is as good as none: the built-in addresses still work.
        return builtInLinks(host);
    }
}
