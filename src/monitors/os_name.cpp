/*
 * Finds a short system name by searching the registry's product text for known fragments, and
 * keeps the first non-empty result for later calls.
 */
#include "monitors/os_name.h"

#include "platform/platform.h"

namespace {

std::string cachedName;

std::string readString(const char* path, const char* value) {
    auto key = platform().registry->OpenKey(HKEY_LOCAL_MACHINE, path, RegAccess::Read);
    if (!key)
        return "";
    // A missing key and a missing value both come back as empty text, which is what makes the
    // caller try its next source.
    return key->ReadString(value).value_or("");
}

} // namespace

std::string osNameOfProduct(const std::string& product) {
    struct Test {
        const char* text;
        const char* name;
    };
    static const Test tests[] = {{"95", "95"}, {"98", "98"},     {"ME", "ME"}, {"4.0", "NT"},
                                 {"NT", "NT"}, {"2000", "2000"}, {"XP", "XP"}, {"Linux", "Linux"}};
    std::string name;
    // There is no early exit, so order matters: "Windows NT 4.0" matches both "4.0" and "NT", and
    // the last match in the table decides.
    for (const Test& t : tests)
        if (product.find(t.text) != std::string::npos)
            name = t.name;
    return name;
}

std::string readOsProductText() {
    const char* nt = "\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
    std::string product = readString(nt, "ProductName");
    if (product.empty())
        product = readString(nt, "CurrentVersion");
    if (product.empty())
        product = readString("\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "ProductName");
    return product;
}

std::string GetOsName() {
    // Empty doubles as "not known yet", so an unrecognised product is looked up again.
    if (!cachedName.empty())
        return cachedName;
    cachedName = osNameOfProduct(readOsProductText());
    return cachedName;
}

void resetOsName() {
    cachedName.clear();
}
