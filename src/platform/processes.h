#pragma once
#include <cstdint>

// Priority classes as the program names them; the Linux services map them to nice values.
enum PriorityClass : uint32_t {
    IDLE_PRIORITY_CLASS = 0x40,
    BELOW_NORMAL_PRIORITY_CLASS = 0x4000,
    NORMAL_PRIORITY_CLASS = 0x20,
    ABOVE_NORMAL_PRIORITY_CLASS = 0x8000,
    HIGH_PRIORITY_CLASS = 0x80,
    REALTIME_PRIORITY_CLASS = 0x100,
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
};
