#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Priority classes as the program names them; the Linux services map them to nice values.
enum PriorityClass : uint32_t {
    IDLE_PRIORITY_CLASS = 0x40,
    BELOW_NORMAL_PRIORITY_CLASS = 0x4000,
    NORMAL_PRIORITY_CLASS = 0x20,
    ABOVE_NORMAL_PRIORITY_CLASS = 0x8000,
    HIGH_PRIORITY_CLASS = 0x80,
    REALTIME_PRIORITY_CLASS = 0x100,
};

// One running program as a process snapshot lists it.
struct ProcessEntry {
    int32_t pid = 0;
    std::string exeFile;      // executable's file name without folder, e.g. "firefox"
    int32_t basePriority = 8; // 4 idle, 6 below normal, 8 normal, 10 above normal, 13 high, 24 realtime
    int32_t threadCount = 0;
    double cpuTimeSec = 0;         // user plus system time used so far, in seconds
    double startSecsSinceBoot = 0; // when the process started, in seconds after boot
    uint64_t residentBytes = 0;    // memory resident in RAM (working set)
    int32_t parentPid = 0;
    int64_t uid = -1; // the owning account; -1 when unknown
};

// Which process a snapshot saw: its id together with its start time. Ids are reused as soon as
// a process ends, so an action decided on an earlier look names the process by both.
struct ProcessIdentity {
    int32_t pid = 0;
    double startSecsSinceBoot = 0; // exactly as the snapshot gave it
};

// Where the system's service manager (systemd) keeps a process, from its control group.
enum class ServicePlace {
    Unknown,       // no service manager's group to go by (no systemd), or the process is gone
    SystemService, // a system service or the service manager itself (system.slice, init.scope)
    Elsewhere,     // a user's login session (user.slice) or another group of the service manager
};

class Processes {
public:
    virtual ~Processes() = default;
    virtual int32_t GetCurrentProcessId() = 0;
    // 0 when the process is gone or cannot be read.
    virtual uint32_t GetPriorityClass(int32_t pid) = 0;
    // False when the change is not allowed or the process is gone; never throws.
    virtual bool SetPriorityClass(int32_t pid, uint32_t cls) = 0;
    // Whether this process could raise its own priority back after lowering it.
    virtual bool MayRaiseOwnPriority() = 0;
    // Sets this process's own class. Where the system refuses that class's priority, the
    // process takes the highest priority it is allowed instead: any user may take the high
    // class on Windows, so the program never stays below what it could have had.
    virtual bool SetOwnPriorityClass(uint32_t cls) = 0;
    // Ends the process at once, as the user's "end process" does. False when it is gone, is not
    // a single process (pid 0 or less) or may not be ended by this user; never throws.
    virtual bool TerminateProcess(int32_t pid) = 0;
    // Ends the very process a snapshot saw, and no other: one that is gone, or whose id now
    // belongs to a process with another start time, is left alone (false). Nothing between the
    // check and the end can redirect it to another process. Never throws.
    virtual bool TerminateIdentified(const ProcessIdentity& who) = 0;
    // Sets the class of the very process a snapshot saw; false, and nothing changed, when it is
    // gone or its id belongs to another process now. Never throws.
    virtual bool SetPriorityClassIdentified(const ProcessIdentity& who, uint32_t cls) = 0;
    // Starts a program from a command line written the way a desktop entry's Exec value is,
    // never through a shell. The program runs on its own: it outlives this one and reads
    // nothing from its input. False when the line names no program or it could not be started.
    virtual bool StartCommandLine(const std::string& commandLine) = 0;

    // The running programs in ascending pid order, without the program itself and without the
    // system's own kernel threads. A process that ends while it is being read is left out.
    // False (and out empty) only when the list of processes cannot be read at all. Meant to be
    // called every update: pass the same vector each time so its storage is reused.
    virtual bool Snapshot(std::vector<ProcessEntry>& out) = 0;
    // When the machine booted, in seconds since 1970-01-01 UTC; adding a start time from
    // Snapshot gives the process's wall-clock start. 0 when unknown.
    virtual double BootTimeSecsSinceEpoch() = 0;
    // The machine's network name; empty when unknown.
    virtual std::string GetComputerName() = 0;
    // Logical processors online in the machine, at least 1.
    virtual int GetProcessorCount() = 0;
    // The program's own parent process, and whether it runs with the administrator's account.
    virtual int32_t GetOwnParentProcessId() = 0;
    virtual bool RunsAsAdministrator() = 0;
    // Where the service manager keeps the process. Reads a file of the process each time: the
    // caller keeps the answer for the life of the process. Never throws.
    virtual ServicePlace GetServicePlace(int32_t pid) = 0;
};
