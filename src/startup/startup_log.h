#pragma once
// The record of the system's start-ups: startup_log.txt holds one line "moment=seconds" per
// start-up the program was launched from its autostart entry for (newest first, never trimmed),
// startup_apps.txt the processor time each running program had used at the last one (pairs of
// lines: the executable, then its seconds). Both are written whole, CR LF ended.
#include <string>
#include <vector>

class PSysProbe;

// The lines of one of the program's text files, ended by CR LF or LF (other bytes, NULs too, kept
// as they are); none when it is missing or cannot be read.
std::vector<std::string> readStartupFileLines(const std::string& path);

// A local date and time (days since 1899-12-30) as the moment of a start-up: the locale's short
// date, a blank and its time.
std::string startupMomentText(double localDays);
// Processor seconds as startup_apps.txt holds them: rounded to hundredths (halves to even), the
// shortest text of up to 15 significant digits ("0", "1.5", "12.34").
std::string startupSecondsText(double seconds);

// Records this start-up in appDir (with its trailing "/"): the line at the top of
// startup_log.txt, a wait of 10 s so the programs started with the session get going, then, on
// systems that keep processor times (2000, XP and Linux), startup_apps.txt afresh from a probe
// update of probe. A termination signal cuts the wait short and nothing more is written. A log
// that exists but cannot be read is left alone rather than replaced by one line; files that
// cannot be written are passed over. Never throws.
void RecordWindowsStartup(const std::string& appDir, PSysProbe& probe);

// One line of the Recent Startup Times list: the moment before the line's first "=", and the
// text after it followed by " Seconds" (a line without "=" is all time).
struct StartupLogRow {
    std::string moment;
    std::string time;
};
// The newest start-ups of a startup_log.txt's lines, at most rows of them.
std::vector<StartupLogRow> recentStartups(const std::vector<std::string>& logLines, size_t rows = 5);
