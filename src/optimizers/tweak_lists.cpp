#include "optimizers/tweak_lists.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "optimizers/registry_tweaks.h"
#include "platform/platform.h"
#include "text/translated_text.h"

namespace {

const char* const TcpipParameters =
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters\\";
const char* const NineXClass = "HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\Class\\";
const char* const WindowSize = "256960";

const char* const mstcpLines[] = {
    "HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\VxD\\MSTCP\\DefaultRcvWindow= 256960",
    "HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\VxD\\MSTCP\\DefaultTTL= 64",
    "HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\VxD\\MSTCP\\PMTUDiscovery= 1",
    "HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\VxD\\MSTCP\\PMTUBlackHoleDetect= 0",
    "HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\VxD\\MSTCP\\Tcp1323Opts= 1",
    "HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\VXD\\MSTCP\\Parameters\\MaxDupAcks=2",
};

struct TcpipValue {
    const char* name;
    const char* data;
    // A larger value is the safer one (window and buffer sizes, the tolerance of reordered
    // packets): left out when the present value is already as large.
    bool neverLower;
};
const TcpipValue tcpipValues[] = {
    {"Tcp1323Opts", "1", false},
    {"GlobalMaxTcpWindowSize", WindowSize, true},
    {"TcpWindowSize", WindowSize, true},
    {"DefaultTTL", "64", false},
    {"EnablePMTUDiscovery", "1", false},
    {"EnablePMTUBHDetect", "0", false},
    {"SackOpts", "1", false},
    {"TcpMaxDupAcks", "2", true},
};

const char* const browserLines[] = {
    "HKEY_USERS\\.DEFAULT\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet "
    "Settings\\MaxConnectionsPerServer=20",
    "HKEY_USERS\\.DEFAULT\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet "
    "Settings\\MaxConnectionsPer1_0Server=20",
    "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet "
    "Settings\\MaxConnectionsPerServer=20",
    "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet "
    "Settings\\MaxConnectionsPer1_0Server=20",
};

bool isNineX(const std::string& os) {
    return os == "98" || os == "ME";
}

// Linux takes the branch of the NT-based systems.
bool isNtFamily(const std::string& os) {
    return os == "2000" || os == "XP" || os == "Linux";
}

// The path is relative to HKEY_LOCAL_MACHINE and leaves out the root name that the tweak lines
// carry. Callers take a null result as a key that is not there.
std::unique_ptr<RegistryKey> openRead(const std::string& path) {
    return platform().registry->OpenKey(HKEY_LOCAL_MACHINE, path, RegAccess::Read);
}

// The present value as a number, from a DWORD or from decimal text.
bool presentNumber(RegistryKey& key, const std::string& name, int64_t& value) {
    if (auto n = key.ReadInteger(name)) {
        value = *n;
        return true;
    }
    // Text that is missing or that readTweakNumber rejects leaves value untouched and gives false,
    // so the caller lists the line as if nothing were set.
    int32_t n = 0;
    if (auto s = key.ReadString(name); s && readTweakNumber(*s, n)) {
        value = n;
        return true;
    }
    return false;
}

// The values an optimisation leaves out because the present one is at least as large, with it.
std::vector<std::pair<const TcpipValue*, int64_t>> alreadyAsLarge() {
    std::vector<std::pair<const TcpipValue*, int64_t>> kept;
    std::unique_ptr<RegistryKey> present = openRead("SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters");
    if (!present)
        return kept;
    for (const TcpipValue& v : tcpipValues) {
        int64_t now = 0;
        if (v.neverLower && presentNumber(*present, v.name, now) && now >= std::stoll(v.data))
            kept.push_back({&v, now});
    }
    return kept;
}

} // namespace

std::vector<std::string> dialUpAdapterDriverKeys() {
    std::vector<std::string> keys;
    // One digit is appended to "000", so the loop covers the keys 0000 to 0009.
    for (int n = 0; n <= 9; ++n) {
        std::string binding;
        if (auto adapter = openRead("Enum\\Root\\Net\\000" + std::to_string(n))) {
            auto desc = adapter->ReadString("DeviceDesc");
            if (desc && desc->find("Dial") != std::string::npos)
                if (auto bindings = openRead("Enum\\Root\\Net\\000" + std::to_string(n) + "\\Bindings"))
                    for (int m = 0; m <= 9; ++m) {
                        // The search does not stop at the first hit, so the highest number wins:
                        // with MSTCP\0000 and MSTCP\0002 both present, binding ends as MSTCP\0002.
                        std::string name = "MSTCP\\000" + std::to_string(m);
                        if (bindings->ValueExists(name))
                            binding = name;
                    }
        }
        if (binding.empty())
            continue;
        std::string driver;
        if (auto net = openRead("Enum\\Network\\" + binding))
            driver = net->ReadString("Driver").value_or("");
        else
            driver = binding;
        // A network key without a Driver value ends here. An empty entry would give the caller a
        // path with no driver subkey in it.
        if (!driver.empty())
            keys.push_back(driver);
    }
    return keys;
}

std::vector<std::string> internetTweakLines(const std::string& osName, int connectionType, bool restore) {
    std::vector<std::string> lines;
    if (isNineX(osName)) {
        if (connectionType == ConModem || restore)
            for (const std::string& driver : dialUpAdapterDriverKeys()) {
                lines.push_back(NineXClass + driver + "\\MaxMTU= 576");
                lines.push_back(NineXClass + driver + "\\MaxMSS= 536");
            }
        if (connectionType == ConCableDsl || restore)
            lines.insert(lines.end(), std::begin(mstcpLines), std::end(mstcpLines));
    } else if (isNtFamily(osName)) {
        // An "optimisation" that made a larger window smaller would slow the connection, and
        // a lower tolerance of reordered packets makes needless retransmissions.
        std::vector<std::pair<const TcpipValue*, int64_t>> kept;
        if (!restore)
            kept = alreadyAsLarge();
        for (const TcpipValue& v : tcpipValues) {
            if (std::any_of(kept.begin(), kept.end(), [&](const auto& k) { return k.first == &v; }))
                continue;
            lines.push_back(std::string(TcpipParameters) + v.name + "=" + v.data);
        }
    }
    return lines;
}

std::vector<std::string> internetValuesAlreadyBetter(const std::string& osName, int connectionType) {
    (void)connectionType;
    std::vector<std::string> lines;
    if (!isNtFamily(osName))
        return lines;
    const std::string line = translatedText("Operations", "%1 was already better (%2): left as it is");
    for (const auto& [v, now] : alreadyAsLarge())
        lines.push_back(withArguments(line, {v->name, std::to_string(now)}));
    return lines;
}

std::vector<std::string> browserTweakLines(const std::string& osName, int connectionType, bool restore) {
    // Without a restore, a modem (0) or no choice (-1) gets no browser lines.
    if (!isNtFamily(osName) || !(connectionType == ConCableDsl || connectionType == ConLanFiber || restore))
        return {};
    return {std::begin(browserLines), std::end(browserLines)};
}

std::string browserUnavailable(const std::string& osName) {
    if (osName != "Linux")
        return {};
    auto key = platform().registry->OpenKey(HKEY_CURRENT_USER,
                                            "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings",
                                            RegAccess::Read);
    return key ? std::string() : translatedText("Operations", "No Firefox profile was found.");
}
