/*
 * Turns one MetricsSnapshot into Prometheus text, keeping nothing between calls. formatMetrics
 * appends to a single string from top to bottom: family writes a metric's header, the sample
 * overloads write its value lines, and counter and gauge join the two for metrics with one
 * unlabelled sample. Label values pass through escapeLabelValue and numbers through sampleValue,
 * so quoting and number spelling are each settled in one place. Optional figures that are absent
 * leave out their header along with their samples.
 */
#include "metrics/exposition.h"

#include <charconv>
#include <cmath>

namespace {

// The length of the well-formed UTF-8 sequence at s[i], 0 when it is not one.
size_t utf8Length(std::string_view s, size_t i) {
    // Plain char may be signed, and a byte such as 0xE2 would then be negative; as unsigned char
    // the shifts and comparisons below see 226.
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    // The lead byte's high bits give the length: 0xE2 >> 4 is 14, so three bytes. A continuation
    // byte such as 0x80 fits no pattern and gives 0.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // Tested before the following bytes are read, so a sequence cut short by the end of the text
    // is not read past it.
    if (n == 0 || i + n > s.size())
        return 0;
    for (size_t k = 1; k < n; ++k)
        if ((b(i + k) & 0xC0) != 0x80)
            return 0;
    // Over-long forms, surrogates and values past U+10FFFF are not UTF-8 either.
    if (n == 2 && c < 0xC2)
        return 0;
    // The second byte decides: E0 80 80 would spell U+0000 in three bytes, and ED A0 80 would be
    // the surrogate U+D800.
    if (n == 3 && ((c == 0xE0 && b(i + 1) < 0xA0) || (c == 0xED && b(i + 1) >= 0xA0)))
        return 0;
    // F0 80 80 80 is over-long, and F4 90 80 80 would be U+110000, one past the last code point.
    // Lead bytes F5 to F7 pass the length test above and are refused here.
    if (n == 4 && ((c == 0xF0 && b(i + 1) < 0x90) || c > 0xF4 || (c == 0xF4 && b(i + 1) >= 0x90)))
        return 0;
    return n;
}

// Writes the metric family's two comment lines.
void family(std::string& out, const char* name, const char* type, const char* help) {
    // The help text is written as it stands, so it must not contain a line end, which would split
    // the comment line. Call this once per metric, ahead of its samples.
    out += "# HELP ";
    out += name;
    out += ' ';
    out += help;
    out += "\n# TYPE ";
    out += name;
    out += ' ';
    out += type;
    out += '\n';
}

void sample(std::string& out, const char* name, double v) {
    out += name;
    out += ' ';
    out += sampleValue(v);
    out += '\n';
}

// A sample with labels given as name, value pairs.
void sample(std::string& out, const char* name,
            std::initializer_list<std::pair<const char*, std::string_view>> labels, double v) {
    // Label names are written unescaped and must already be valid; only the values are escaped.
    // They are copied into the output, so the views need to live no longer than the call.
    out += name;
    out += '{';
    bool first = true;
    for (const auto& [label, value] : labels) {
        if (!first)
            out += ',';
        first = false;
        out += label;
        out += "=\"";
        out += escapeLabelValue(value);
        out += '"';
    }
    out += "} ";
    out += sampleValue(v);
    out += '\n';
}

// The conversion to double is exact up to 2^53 (9007199254740992); a larger count may be rounded
// to a neighbouring double.
void counter(std::string& out, const char* name, const char* help, uint64_t v) {
    family(out, name, "counter", help);
    sample(out, name, double(v));
}

void gauge(std::string& out, const char* name, const char* help, double v) {
    family(out, name, "gauge", help);
    sample(out, name, v);
}

} // namespace

// Steps through whole UTF-8 sequences. Testing only the first byte for the three escaped
// characters is enough, because the bytes of a longer sequence are all 0x80 or above and cannot
// equal them.
std::string escapeLabelValue(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size();) {
        const char c = value[i];
        const size_t n = utf8Length(value, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            // n is 0 here, so the common step at the end of the loop adds nothing and the bad byte
            // must be skipped by hand. Going on one byte later keeps the text after the damage: a,
            // 0xFF, b becomes a, U+FFFD, b.
            ++i;
        } else if (c == '\\') {
            out += "\\\\";
        } else if (c == '"') {
            out += "\\\"";
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out.append(value.substr(i, n));
        }
        i += n;
    }
    return out;
}

std::string sampleValue(double v) {
    if (std::isnan(v))
        return "NaN";
    if (std::isinf(v))
        return v > 0 ? "+Inf" : "-Inf";
    char buf[32];
    // to_chars ignores the locale, so the decimal separator stays a point. It writes no
    // terminating zero either, which is why the string is built up to end.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    (void)ec; // 32 characters hold every double
    return std::string(buf, end);
}

std::string formatMetrics(const MetricsSnapshot& s) {
    std::string out;
    out.reserve(4096);

    // The names must stand in the order of LoadFields, since one index picks both the label and
    // the field.
    static const char* const resources[LoadCount] = {"cpu",       "ram",        "page",      "net",
                                                     "disk_read", "disk_write", "disk_total"};
    family(out, "velocitrone_load_ratio", "gauge",
           "Smoothed load of a resource (page: RAM and swap together; net: share of the connection speed).");
    for (int i = 0; i < LoadCount; ++i) {
        // Negative for the first four resources, which are therefore exported unconditionally; i =
        // 4 (disk_read) gives 0, the index of its diskLoadShown flag.
        const int disk = i - 4; // disk_read, disk_write, disk_total come last
        if (disk >= 0 && !s.diskLoadShown[disk])
            continue;
        // Loads are held in percent and exported as ratios: 37.5 becomes 0.375.
        sample(out, "velocitrone_load_ratio", {{"resource", resources[i]}},
               double(s.loads.*LoadFields[i]) / 100.0);
    }

    gauge(out, "velocitrone_memory_total_bytes", "Physical memory.", double(s.memoryTotal));
    gauge(out, "velocitrone_memory_available_bytes", "Physical memory available.", double(s.memoryAvailable));
    gauge(out, "velocitrone_page_file_total_bytes", "RAM and swap together.", double(s.pageFileTotal));
    gauge(out, "velocitrone_page_file_available_bytes", "RAM and swap together, available.",
          double(s.pageFileAvailable));

    family(out, "velocitrone_disk_peak_bytes_per_second", "gauge",
           "Highest disk rate seen, against which the disk loads are measured.");
    sample(out, "velocitrone_disk_peak_bytes_per_second", {{"direction", "read"}}, s.diskReadPeak);
    sample(out, "velocitrone_disk_peak_bytes_per_second", {{"direction", "write"}}, s.diskWritePeak);
    sample(out, "velocitrone_disk_peak_bytes_per_second", {{"direction", "total"}}, s.diskTotalPeak);

    // The snapshot holds bits, the metric gives bytes: 100001000 bits per second, which
    // connectionSpeed makes of a typed 100 in Mbps, is written as 12500125.
    gauge(out, "velocitrone_connection_speed_bytes_per_second",
          "Connection speed the network load is measured against; 0 when none is set.",
          s.connectionBitsPerSecond / 8.0);

    const MachineCounters& m = s.machine;
    // Each machine counter is tested separately, so one without a value vanishes from the text
    // instead of showing a zero, which would look like a counter reset.
    if (m.cpuSeconds) {
        family(out, "velocitrone_cpu_seconds_total", "counter",
               "Processor time of all processors together since the machine started, by mode.");
        for (int i = 0; i < CpuModeCount; ++i)
            sample(out, "velocitrone_cpu_seconds_total", {{"mode", CpuModeNames[i]}},
                   (*m.cpuSeconds)[size_t(i)]);
    }
    if (m.diskReadBytes)
        counter(out, "velocitrone_disk_read_bytes_total",
                "Bytes read from the whole disks since the machine started.", *m.diskReadBytes);
    if (m.diskWrittenBytes)
        counter(out, "velocitrone_disk_written_bytes_total",
                "Bytes written to the whole disks since the machine started.", *m.diskWrittenBytes);
    if (m.networkReceivedBytes)
        counter(out, "velocitrone_network_receive_bytes_total",
                "Bytes received on the network adapters since the machine started.", *m.networkReceivedBytes);
    if (m.networkSentBytes)
        counter(out, "velocitrone_network_transmit_bytes_total",
                "Bytes sent on the network adapters since the machine started.", *m.networkSentBytes);

    if (s.processCount) {
        gauge(out, "velocitrone_processes", "Processes the program sees.", double(*s.processCount));
        family(out, "velocitrone_top_process_cpu_ratio", "gauge",
               "Share of all processors used by the busiest processes over the last probe interval.");
        // The bound holds the label set to TopProcessCount ranks even if a caller fills in a
        // longer list.
        for (size_t i = 0; i < s.topProcesses.size() && i < TopProcessCount; ++i) {
            // Ranks count from 1. They also keep the series distinct when two busy processes share
            // a name, as duplicate label sets are not allowed within a metric.
            const std::string rank = std::to_string(i + 1);
            sample(out, "velocitrone_top_process_cpu_ratio",
                   {{"rank", rank}, {"name", s.topProcesses[i].name}}, s.topProcesses[i].cpuRatio);
        }
    }

    // The remedy counters come as one group: either the whole set is written or none of it.
    if (const auto& r = s.remedies) {
        counter(out, "velocitrone_ram_recoveries_total", "RAM recoveries run.", r->ramRecoveries);
        counter(out, "velocitrone_ram_recovered_bytes_total", "Physical memory gained by RAM recoveries.",
                r->ramRecoveredBytes);
        counter(out, "velocitrone_crash_recoveries_total", "Crash recoveries run.", r->crashRecoveries);
        counter(out, "velocitrone_crash_recovery_stopped_processes_total",
                "Processes stopped by crash recoveries.", r->crashStopped);
        counter(out, "velocitrone_rule_priority_changes_total", "Process priorities changed by the rules.",
                r->rulePriorityChanges);
        counter(out, "velocitrone_spyware_stopped_total", "Listed spyware processes stopped.",
                r->spywareStopped);
        counter(out, "velocitrone_threats_stopped_total", "Security threats stopped.", r->threatsStopped);
        counter(out, "velocitrone_popups_blocked_total", "Pop-up windows blocked.", r->popupsBlocked);
    }

    family(out, "velocitrone_build_info", "gauge", "The program's version.");
    // The value is a constant 1; the information is in the version label.
    sample(out, "velocitrone_build_info", {{"version", s.version}}, 1);
    // Named after the program rather than the usual process_ names, which node_exporter's own
    // figures already take where the text goes through its textfile collector.
    family(out, "velocitrone_self_cpu_seconds_total", "counter", "CPU time used by the program itself.");
    sample(out, "velocitrone_self_cpu_seconds_total", s.ownCpuSeconds);
    gauge(out, "velocitrone_self_resident_memory_bytes", "Resident memory of the program itself.",
          double(s.ownResidentBytes));
    // A textfile left behind by a program that stopped keeps its old figures: this tells them
    // apart from a quiet machine's.
    gauge(out, "velocitrone_last_update_timestamp_seconds",
          "When these figures were taken, in seconds since 1970.", s.updateTimestamp);
    return out;
}
