#pragma once
#include <string>

// System-wide named mutexes, used only for the single-instance rule. A mutex exists while any
// process holds a handle to it; the kernel releases the handles of a process that dies.
class Mutexes {
public:
    using Handle = long;
    static constexpr Handle None = 0;
    virtual ~Mutexes() = default;
    // Creates (or, where one exists, fails to own) the mutex called name. alreadyExists tells
    // whether another holder had it; the returned handle may be None then.
    virtual Handle CreateMutexA(const std::string& name, bool& alreadyExists) = 0;
    virtual void CloseHandle(Handle h) = 0;
    // Whether another holder has the mutex called name, without taking it even for a moment: a
    // check made every half second must never keep a holder-to-be from taking the name.
    virtual bool IsHeld(const std::string& name) = 0;
};
