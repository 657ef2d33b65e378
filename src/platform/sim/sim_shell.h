#pragma once
#include <string>
#include <vector>

#include "platform/shell.h"

// The desktop of the simulated machine: records every target opened, in order, and answers as a
// test sets.
class SimShell : public Shell {
public:
    bool open(const std::string& target) override {
        opened.push_back(target);
        return answer;
    }
    bool statusNotifierTray() override { return sniTray; }

    std::vector<std::string> opened;
    bool answer = true;   // what open returns
    bool sniTray = false; // what statusNotifierTray returns
};
