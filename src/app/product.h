#pragma once
#include <string>

// The product's name, version and manual.
inline const char* const ProductName = "Velocitrone";
inline const char* const ProductVersion = "2.04";
inline const std::string ManualFile = "velocitronemanual.pdf";
