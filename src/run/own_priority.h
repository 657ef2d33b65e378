#pragma once
#include <cstdint>

// Sets the program's own priority class. A class below the high class the program normally runs
// at is taken only when the program may raise its priority again afterwards, so it can never
// strand itself at a priority it cannot leave.
void setOwnPriority(uint32_t cls);
