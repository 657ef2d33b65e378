#pragma once
#include <cstdint>

#include "monitors/load_sampler.h" // networkShare, clampLoad

// What the update cycle keeps from one 500 ms cycle to the next.
struct UpdateCycleState {
    int32_t SecondSums[6] = {}; // CPU, RAM, page file, network, disk read, disk write
    int SecondCount = 0;
    int32_t MinuteSums[3] = {}; // CPU, network, disk total
    int MinuteCount = 0;
    uint32_t RuleFlags = 0;
    uint32_t LastAutoRecovery = 0;
    bool LastAutoRecoveryTaken = false;
    bool AutoRecoveryLatch = false;
    bool PageWarningLatch = false;
    double ConnectionSpeed = 0;  // bits per second, 0 when con_speed is empty
    uint32_t AutoRecoveries = 0; // automatic RAM recoveries started in this run
    // The newest graph points, as handed to the graphs.
    float LastSecondPoints[6] = {};
    float LastMinutePoints[3] = {};
};

extern UpdateCycleState Cycle;

// The connection speed in bits per second from the con_speed text and the unit index
// (0 Kbps, 1 Mbps); 0 when the text is empty.
double connectionSpeed(const char* conSpeedText, int unitIndex);
// A value truncated toward zero to a 32-bit integer, saturating at its ends.
int32_t truncToInt32(double v);
