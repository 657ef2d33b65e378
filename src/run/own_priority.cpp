/*
 * Sets high or realtime at once; any other class needs MayRaiseOwnPriority to agree first.
 */
#include "run/own_priority.h"

#include "platform/platform.h"

void setOwnPriority(uint32_t cls) {
    Processes& p = *platform().processes;
    if (cls != HIGH_PRIORITY_CLASS && cls != REALTIME_PRIORITY_CLASS && !p.MayRaiseOwnPriority())
        return;
    p.SetOwnPriorityClass(cls);
}
