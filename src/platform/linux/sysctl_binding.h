#pragma once
#include <memory>
#include <string>

#include "platform/linux/registry.h"

// HKLM "SYSTEM\CurrentControlSet\Services\Tcpip\Parameters" is the kernel's TCP/IP settings, as
// DWORD values:
//   Tcp1323Opts            net.ipv4.tcp_window_scaling
//   SackOpts               net.ipv4.tcp_sack
//   DefaultTTL             net.ipv4.ip_default_ttl
//   EnablePMTUDiscovery    the opposite of net.ipv4.ip_no_pmtu_disc (1 when it is 0)
//   EnablePMTUBHDetect     net.ipv4.tcp_mtu_probing
//   TcpMaxDupAcks          net.ipv4.tcp_reordering
//   GlobalMaxTcpWindowSize net.core.rmem_max
//   TcpWindowSize          the default (middle) figure of net.ipv4.tcp_rmem
// A value reads the live setting under the sysctl folder (/proc/sys). Writing one sets it live and
// keeps it in the sysctl.d file 90-velocitrone.conf, one "key = value" line per setting the
// program changed (with a comment holding the setting as it was before), so the change survives
// a reboot as a registry value does; writing the former setting back removes its line, and the
// file goes when no line is left. Lines of that file the program did not write are kept. The key
// opens when one of the settings exists, for changing only where they may be written (root).
extern const char* const TcpipParametersKeyPath;
extern const char* const SysctlConfName;

std::unique_ptr<RegistryBinding> makeTcpipBinding(const std::string& procSysRoot, const std::string& sysctlDir);
