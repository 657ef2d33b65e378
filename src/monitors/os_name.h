#pragma once
#include <string>

// The short name of the operating system ("95", "98", "ME", "NT", "2000", "XP", "Linux"), read
// from the registry's product name on the first call that recognises it and kept for the run;
// empty (and read again next time) when not recognised.
std::string GetOsName();

// The system's product text: ProductName of the NT key, else its CurrentVersion, else the
// ProductName of the 9x key; empty when none reads.
std::string readOsProductText();

// The name a product text gives by the tests above, later tests overriding earlier ones.
std::string osNameOfProduct(const std::string& product);

// Forgets the kept name (for tests and a fresh start).
void resetOsName();
