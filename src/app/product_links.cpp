#include "app/product_links.h"

#include <cctype>
#include <exception>
#include <string_view>
#include <utility>

#include "platform/files.h"

#ifndef VELOCITRONE_WEB_HOST
#error "VELOCITRONE_WEB_HOST comes from the build settings"
#endif

namespace {

bool sameKey(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string_view trimBlanks(std::string_view s) {
    const char* blanks = " \t\r";
    size_t first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

} // namespace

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

ProductLinks applyLinksIni(ProductLinks links, const std::string& iniText) {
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
    std::string_view rest = iniText;
    while (!rest.empty()) {
        size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            continue;
        for (Entry& e : entries) {
            if (e.seen || !sameKey(line.substr(0, eq), e.key))
                continue;
            // A later line never overrides the first, even when the first one is empty.
            e.seen = true;
            std::string_view value = trimBlanks(line.substr(eq + 1));
            if (!value.empty())
                links.*e.address = std::string(value);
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
