#pragma once
#include <string>

// The web addresses the program opens: its product page, the maker's site, the download page
// for updates and the tutorials.
struct ProductLinks {
    std::string product, site, update, tutorial;
};

// The text unchanged when it contains "://", otherwise "http://" + text.
std::string ToUrl(const std::string& text);
// The web host this build's pages live on.
const char* productWebHost();
// The built-in addresses on the web host, written without a scheme: host + "/products/velocitrone/",
// host, host + "/support/downloads/", host + "/support/tutorials/".
ProductLinks builtInLinks(const std::string& host);
// Applies the text of a links.ini file: lines key=value (ending at LF or CRLF) with the keys
// PRODUCT_LINK, SITE_LINK, UPDATE_LINK and TUTORIAL_LINK. The first line whose part before its
// first "=" equals a key, letter case aside, is the one for that key; its value, without
// surrounding blanks, replaces the address unless it is empty.
ProductLinks applyLinksIni(ProductLinks links, std::string iniText);
// The built-in addresses with the links.ini at iniPath applied; just the built-in ones when that
// file is missing or cannot be read.
ProductLinks readProductLinks(const std::string& host, const std::string& iniPath);
