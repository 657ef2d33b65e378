/*
 * Stops running processes whose executable path is on a stop list kept in a file. A scan offers
 * the processes whose keywords contain "Spy"; a removal takes paths, adds them to the list, stops
 * what is running from it and saves it. The stop pass reads the probe's tree as the last update
 * left it, so an update has to come first, and removal makes one itself. The scan and the removal
 * use the probe unchecked, so it must exist before either is called.
 */
#include "protection/spyware.h"

#include "metrics/remedy_counters.h"
#include "platform/atomic_file.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "probe/pcmd.h"
#include "probe/psys_probe.h"
#include "protection/guard.h"
#include "protection/pdesc.h"
#include "text/text_values.h"
#include "text/translated_text.h"

// Both containers are emptied before the file is looked at, so a missing file or a failed read
// leaves an empty list, not the previous one.
void SpywareStopList::load(const std::string& path) {
    lines_.clear();
    set_.clear();
    if (!fileExists(path))
        return;
    const std::string text = readWholeFile(path);
    size_t pos = 0;
    while (pos < text.size()) {
        // A last line without LF still counts, and a final LF adds no empty line. "a\r\n\nb" gives
        // "a", "" and "b".
        size_t nl = text.find('\n', pos);
        size_t end = nl == std::string::npos ? text.size() : nl;
        // Only one CR before the LF is dropped. The test end > pos keeps an empty line from
        // looking at a character before its own start.
        size_t cut = end > pos && text[end - 1] == '\r' ? end - 1 : end;
        add(text.substr(pos, cut - pos));
        pos = nl == std::string::npos ? text.size() : nl + 1;
    }
}

void SpywareStopList::save(const std::string& path) const {
    std::string text;
    for (const auto& l : lines_)
        text += l + "\r\n";
    writeFileAtomically(path, text);
}

// The vector keeps order, duplicates and blank lines for save, while the set serves the lookups
// and holds no empty path.
void SpywareStopList::add(const std::string& path) {
    lines_.push_back(path);
    if (!path.empty())
        set_.insert(path);
}

bool SpywareStopList::lists(const std::string& path) const {
    return !path.empty() && set_.count(path) != 0;
}

SpywareStops StopListedSpyware(const SpywareStopList& list) {
    SpywareStops stops;
    if (list.empty() || !sysProbe || !sysProbe->getRoot())
        return stops;
    // The ids first: a stop may change nothing of the tree now, but the walk stays on a copy.
    std::vector<std::pair<ProcessIdentity, std::string>> listed;
    for (const auto& child : sysProbe->getRoot()->children)
        // A process the last update found gone keeps its node for one update: its id may
        // already belong to another program.
        if (child->type == P_PROCESS && child->state != P_GONE) {
            const auto& p = static_cast<const PProcess&>(*child);
            if (list.lists(p.path))
                listed.push_back({p.identity(), p.path});
        }
    // Protection is asked first, so a process it leaves alone never gets the stop action. A
    // refusal by either puts the id in notStopped.
    for (const auto& [who, path] : listed) {
        if (!leftAloneByProtection(who.pid, path) && PActionOnProcess("stop", who, "")) {
            ++remedyCounters().spywareStopped;
            stops.stopped.push_back(who.pid);
        } else {
            stops.notStopped.push_back(who.pid);
        }
    }
    return stops;
}

ResultLines scanForSpyware(ProgressReport& report, const SpywareFindings& findings) {
    Clock& clock = *platform().clock;
    report.status();
    report.beginStep(translatedText("Operations", "Gathering Information"));
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            clock.Sleep(200);
        sysProbe->update();
    }
    report.stepDone();
    report.beginStep(translatedText("Operations", "Identifying Spywares"));
    const std::string step = translatedText("Operations", "Identifying Spywares %1%");
    findings.clear();
    // A copy: letting messages run below may let something else update the probe's tree.
    struct Seen {
        bool process;
        std::string path;
        int32_t id;
    };
    std::vector<Seen> seen;
    for (const auto& child : sysProbe->getRoot()->children) {
        // Other nodes and gone processes stay in the copy with an empty path: they count towards
        // the progress but their keywords are never looked up.
        const bool running = child->type == P_PROCESS && child->state != P_GONE;
        seen.push_back(
            {running, running ? static_cast<const PProcess&>(*child).path : std::string(), child->id});
    }
    const size_t n = seen.size();
    // With no entries the body never runs, so the division by n below is never by zero. A
    // cancelled scan keeps the findings made so far, and the result counts them.
    for (size_t i = 0; i < n && !report.cancelled(); ++i) {
        if (seen[i].process && GetProcessKeywords(seen[i].path).find("Spy") != std::string::npos)
            findings.add(seen[i].path, seen[i].id);
        // The share includes the entry just handled: of 8 entries the first gives 100 / 8 = 12 and
        // the last 800 / 8 = 100.
        report.progress(withArgument(step, std::to_string((i * 100 + 100) / n)));
        report.letMessagesRun();
        clock.Sleep(50);
    }
    report.stepDone();
    return {{translatedText("Operations", "%n Spywares Found", nullptr, int(findings.count())), 3}};
}

ResultLines removeSpyware(ProgressReport& report, const std::vector<std::string>& findings,
                          SpywareStopList& list, const std::string& listPath) {
    Clock& clock = *platform().clock;
    report.status();
    report.beginStep(translatedText("Operations", "Terminating Spyware Processes"));
    const std::string step = translatedText("Operations", "Terminating Spyware Processes %1%");
    const size_t rows = findings.size();
    for (size_t r = 0; r < rows; ++r) {
        list.add(findings[r]);
        report.progress(withArgument(step, std::to_string((r + 1) * 100 / rows)));
        report.letMessagesRun();
        clock.Sleep(50);
    }
    // Removed means ended now, not merely listed: the listed processes running now are stopped
    // here, and what still runs is said so.
    sysProbe->update();
    // The pass covers the whole list, so the counts are of processes, not of findings: two
    // processes of one path count twice, and paths listed earlier count too.
    const SpywareStops stops = StopListedSpyware(list);
    report.stepDone();
    report.beginStep(translatedText("Operations", "Updating Spyware Database"));
    // Saved at once: the list must outlive a crash or a power cut right after the removal.
    list.save(listPath);
    ResultLines lines{
        {translatedText("Operations", "%n Spywares Removed", nullptr, int(stops.stopped.size())), 3}};
    if (!stops.notStopped.empty())
        lines.push_back({translatedText("Operations", "Unable to Remove %n Spywares", nullptr,
                                        int(stops.notStopped.size())),
                         2});
    return lines;
}

std::string selectedProgramName(const std::string& path) {
    return getfile(lowerCase(trimBlanks(path)));
}
