#pragma once
#include <string>

#include "app/product_links.h"

// The product's name, version and manual, and its web addresses (built in on the web host, or
// replaced by links.ini).
inline const char* const ProductName = "Velocitrone";
inline const char* const ProductVersion = "2.04";
inline const std::string ManualFile = "velocitronemanual.pdf";
extern ProductLinks Links;
