#pragma once
#include <string>
#include <vector>

// The tweak lines of the two optimizers, by the short system name ("98", "XP", "Linux", ...),
// the connection type chosen on the Internet page (0 Modem, 1 Cable/DSL, 2 LAN/Fiber, -1 none)
// and the mode. A restore lists every line the system could have received, so it undoes
// whatever an earlier optimisation changed.

enum ConnectionType { ConModem = 0, ConCableDsl = 1, ConLanFiber = 2 };

// The TCP/IP stack. Windows 98 and ME: the dial-up adapters' MaxMTU and MaxMSS (modem), then the
// MSTCP values (cable or DSL). 2000, XP and Linux: the eight Tcpip\Parameters values, except that
// an optimisation leaves out a value where larger is safer (the window sizes, TcpMaxDupAcks: the
// tolerance of reordered packets) whose present value is already at least as large.
// Reads the platform's registry (the adapter search, the present window sizes).
std::vector<std::string> internetTweakLines(const std::string& osName, int connectionType, bool restore);

// The result lines of the values an optimisation of the TCP/IP stack leaves out because they are
// already better: "NAME was already better (N): left as it is". Empty on other systems.
std::vector<std::string> internetValuesAlreadyBetter(const std::string& osName, int connectionType);

// The browser's connections per server, for fast connections on 2000, XP and Linux.
std::vector<std::string> browserTweakLines(const std::string& osName, int connectionType, bool restore);

// Why the browser has nothing to optimize here: on Linux the browser's key is Firefox's
// preferences, which are there only where a profile is ("No Firefox profile was found.").
// Empty when there is something.
std::string browserUnavailable(const std::string& osName);

// The driver keys of the dial-up adapters of Windows 98 and ME, adapter 0 first.
std::vector<std::string> dialUpAdapterDriverKeys();
