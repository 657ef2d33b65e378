#pragma once
#include <string>

// The product's name, version and manual.
inline const char* const ProductName = "Velocitrone";
inline const char* const ProductVersion = "2.04";
inline const std::string ManualFile = "velocitronemanual.pdf";
// The lines --version prints after the name and version, as the package's copyright file says:
// the developers hold the copyright and have granted no licence beyond it.
inline const char* const ProductCopyright = "Copyright (C) 2026 The Velocitrone developers.";
inline const char* const ProductLicence =
    "All rights reserved; the terms are in the package's copyright file "
    "(/usr/share/doc/velocitrone/copyright).";
