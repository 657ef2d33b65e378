#include "overview/system_overview.h"

#include "monitors/cpu_info.h"
#include "monitors/mem_info.h"
#include "monitors/net_info.h"
#include "monitors/os_name.h"
#include "monitors/sys_info.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "text/translated_text.h"

namespace {

// An amount in megabytes, with the unit as the user's language writes it.
std::string megabytes(double bytes) {
    return withArgument(translatedText("Overview", "%1 MB"), std::to_string(megabytesShown(bytes)));
}

// The operating system as the report names it: Windows versions by their short name, a Linux
// system by its own product name.
std::string operatingSystemText(const OverviewFacts& f) {
    if (f.osName == "Linux" && !f.productText.empty())
        return f.productText;
    return "Windows " + f.osName;
}

struct Writer {
    std::vector<OverviewRun>& runs;
    void write(const std::string& text, int font, const std::string& key = {}) {
        runs.push_back({text, font, key, 0});
    }
    void lineEnd(int size) { runs.push_back({{}, 0, {}, size}); }
    void label(const std::string& text) { write(text + "\t", 2); }
};

} // namespace

std::vector<RecommendedAction> recommendedActions(const OverviewFacts& f, const OverviewChoices& c) {
    std::vector<RecommendedAction> actions;
    if (f.memoryLoad > 50)
        actions.push_back(
            {translatedText("Overview", "Free up physical memory"), "free ram",
             translatedText("Overview",
                            "By freeing up more RAM you can make programs run faster and reduce the risk of "
                            "getting recource related errors.")});
    if (c.connectionType == 0 || (c.connectionType == 1 && !c.internetOptimized))
        actions.push_back(
            {translatedText("Overview", "Optimize your Internet Settings"), "opt inet",
             translatedText(
                 "Overview",
                 "Optimizing your internet settings will make your internet connection more efficient.")});
    if (c.connectionType > 0 && !c.browserOptimized)
        actions.push_back(
            {translatedText("Overview", "Optimize your Browser Settings"), "opt http",
             translatedText(
                 "Overview",
                 "By optimizing your browser settings you can make your browser load web pages more "
                 "quickly.")});
    if (!c.alertPage)
        actions.push_back(
            {translatedText("Overview", "Set Page File Alarm"), "alert page",
             translatedText(
                 "Overview",
                 "By enabling the page file monitor you will be alerted before your run out of paging "
                 "resources. If your page file usage reaches 70% or more a ram recovery is recommended "
                 "to avoid crashes.")});
    if (f.pageFileLoad > 70 && f.memoryLoad > 70) {
        // On Linux the page file is RAM and swap together, as the Memory page measures it.
        std::string note = withArgument(
            f.osName == "Linux"
                ? translatedText("Overview",
                                 "%1% of your paging file (RAM + swap) is currently used by Linux. By "
                                 "increasing the size of your swap space you can avoid resource related "
                                 "crashes.")
                : translatedText("Overview",
                                 "%1% of your paging file is currently used by Windows. By increasing "
                                 "the size of your page file you can avoid resource related crashes."),
            std::to_string(f.pageFileLoad));
        actions.push_back({translatedText("Overview", "Increase Page File Size"), "", note});
    }
    if (!c.freeRamAuto)
        actions.push_back(
            {translatedText("Overview", "Set Automatic RAM Recovery Limit"), "ram limit",
             translatedText(
                 "Overview",
                 "By enabling the automatic RAM recovery feature you can make avoid running out of "
                 "resources. This can help you avoid crashes and will also improve overall performance.")});
    if (!c.startupLogExists)
        actions.push_back(
            {translatedText("Overview", "Optimize your Startup Settings"), "opt startup",
             translatedText("Overview",
                            "By removing unneccessary background applications and by optimizing your startup "
                            "settings you can make your computer start more quickly. Use the startup log to "
                            "monitor startup times and unwanted programs.")});
    if (!c.quickKeys)
        actions.push_back(
            {translatedText("Overview", "Enable the Crash Recovery quick keys"), "quick keys",
             translatedText(
                 "Overview",
                 "To make full use of the automatic crash recovery feature you should set a quick key "
                 "sequence to active the anti-crash funciton.")});
    if (!c.detSec)
        actions.push_back(
            {translatedText("Overview", "Enable Security Threat Detection"), "det sec",
             translatedText(
                 "Overview",
                 "Velocitrone can automatically detect and remove security threats from your system.")});
    return actions;
}

std::vector<OverviewRun> composeSystemOverview(const OverviewFacts& f, const OverviewChoices& c) {
    std::vector<OverviewRun> runs;
    Writer w{runs};
    w.write(" ", 1);
    w.lineEnd(0);
    w.lineEnd(0);
    w.write(translatedText("Overview", "System Overview"), 1);
    w.lineEnd(4);

    w.label(translatedText("Overview", "Operating System:"));
    w.write(operatingSystemText(f), 3);
    w.lineEnd(4);

    w.label(translatedText("Overview", "Physical Memory:"));
    w.write(megabytes(f.totalPhys), 3);
    w.write(withArgument(translatedText("Overview", " (Used: %1%)"), std::to_string(f.memoryLoad)), 4);
    w.lineEnd(0);
    w.label(translatedText("Overview", "Page File:"));
    w.write(megabytes(f.totalPageFile), 3);
    if (f.osName == "Linux")
        w.write(translatedText("Overview", " of RAM + swap"), 3);
    w.write(withArgument(translatedText("Overview", " (Used: %1%)"), std::to_string(f.pageFileLoad)), 4);
    w.lineEnd(4);

    w.label(translatedText("Overview", "CPU Type:"));
    // A processor's own name is shown as it is; only the program's stand-in is translated.
    w.write(f.cpuName == UnknownProcessorName ? translatedText("Overview", UnknownProcessorName) : f.cpuName,
            3);
    w.lineEnd(0);
    w.label(translatedText("Overview", "CPU Clock Frequency:"));
    w.write(std::to_string(f.cpuClockMhz) + " MHz", 3);
    w.lineEnd(4);

    w.label(translatedText("Overview", "Network Connection:"));
    w.write(f.networkConnection, 3);
    w.lineEnd(0);
    w.label(translatedText("Overview", "Internet Connection:"));
    if (c.connectionSpeed.empty()) {
        // One sentence around its link, so a translation may put the link where it belongs.
        const std::string sentence = translatedText("Overview", "N/A (%1)");
        const size_t at = sentence.find("%1");
        w.write(sentence.substr(0, at), 3);
        w.write(translatedText("Overview", "Click Here to Detect Connection"), 5, "speed test");
        if (at != std::string::npos)
            w.write(sentence.substr(at + 2), 3);
    } else {
        w.write(translatedText("Lists", c.connectionTypeText.c_str()) + " " + c.connectionSpeed + " " +
                    translatedText("Lists", c.connectionUnit.c_str()),
                3);
    }

    std::vector<RecommendedAction> actions = recommendedActions(f, c);
    if (actions.empty())
        return runs; // no heading without an action under it
    w.lineEnd(10);
    w.write(translatedText("Overview", "Recommended Actions"), 1);
    w.lineEnd(4);
    for (size_t i = 0; i < actions.size() && i < size_t(MaxRecommendedActions); ++i) {
        const RecommendedAction& a = actions[i];
        if (a.key.empty())
            w.write(a.title, 2);
        else
            w.write(a.title, 5, a.key);
        w.write("\t", 4);
        w.write(a.note, 4);
        w.lineEnd(4);
    }
    return runs;
}

// Collects the runs in line until a break arrives, then endLine trims, wraps and moves the text to
// out. The result is either empty or ends with a single newline.
std::string overviewPlainText(const std::vector<OverviewRun>& runs) {
    // Values start in this column, as the view's first tab stop lines them up.
    constexpr size_t valueColumn = 22;
    // Longer lines (the actions' notes) wrap at a blank and go on in the value column.
    constexpr size_t width = 79;
    std::string out, line;
    auto endLine = [&](bool emptyLineAfter) {
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        std::string rest = line;
        while (rest.size() > width) {
            // The search starts at index 79, so the part before the blank has at most 79
            // characters. The blank itself is dropped and the rest is indented by 22.
            size_t cut = rest.rfind(' ', width);
            // Continuation lines begin with 22 blanks, and cutting inside that indent would make
            // no progress and loop forever. A word too long for the width is therefore left whole
            // on an overlong line.
            if (cut == std::string::npos || cut <= valueColumn)
                break;
            out += rest.substr(0, cut) + "\n";
            rest = std::string(valueColumn, ' ') + rest.substr(cut + 1);
        }
        // Empty lines are skipped only while out is still empty; later ones are kept.
        if (!out.empty() || !rest.empty())
            out += rest + "\n";
        // Tests line, not rest, so a break with a gap adds its empty line only after a line that
        // had text.
        if (emptyLineAfter && !out.empty() && !line.empty())
            out += "\n";
        line.clear();
    };
    for (const OverviewRun& r : runs) {
        if (r.isBreak()) {
            endLine(r.breakSize > 0);
            continue;
        }
        for (char ch : r.text) {
            // "Operating System:" has 17 characters and gets 5 blanks to reach column 22. "Free up
            // physical memory" has 23 and gets the minimum of one, so its note starts at 24.
            if (ch == '\t')
                line.append(line.size() < valueColumn ? valueColumn - line.size() : 1, ' ');
            else
                line += ch;
        }
    }
    // A report without actions ends in text with no break after it, and this writes that last
    // line.
    if (!line.empty())
        endLine(false);
    // The gap after the last action would leave an empty line at the end; one newline stays.
    while (out.size() >= 2 && out.compare(out.size() - 2, 2, "\n\n") == 0)
        out.pop_back();
    return out;
}

OverviewFacts readOverviewFacts(Samplers& samplers, const CycleSample& latest) {
    // The two rate samplers are primed for the readings after the report (a first reading only
    // sets a baseline); the report itself uses neither, so it waits for no sample.
    samplers.network.rate();
    samplers.cpu.load();
    const MemoryStatus m = latest.taken ? latest.loads.memory : platform().memory->GlobalMemoryStatus();
    OverviewFacts f;
    f.osName = GetOsName();
    f.productText = readOsProductText();
    f.totalPhys = double(m.totalPhys);
    f.memoryLoad = int(memoryLoad(m));
    f.totalPageFile = double(m.totalPageFile);
    f.pageFileLoad = int(pageFileLoad(m));
    f.cpuName = GetCpuName();
    f.cpuClockMhz = GetCpuClockMhz();
    f.networkConnection = DescribeNetworkConnection(translatedText("Lists", "Mbps"));
    return f;
}
