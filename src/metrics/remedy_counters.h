#pragma once
#include <atomic>
#include <cstdint>

// What the program's remedies did since the run started, counted where each one acts, for the
// metrics a fleet's monitoring reads. The run's watcher keeps them. Counted on the thread that
// runs the remedy; read from any.
struct RemedyCounters {
    std::atomic<uint64_t> ramRecoveries{0};       // RAM recoveries run (each pass set, any start)
    std::atomic<uint64_t> ramRecoveredBytes{0};   // physical memory they gained, never negative
    std::atomic<uint64_t> crashRecoveries{0};     // crash recoveries run
    std::atomic<uint64_t> crashStopped{0};        // processes crash recovery stopped
    std::atomic<uint64_t> rulePriorityChanges{0}; // priorities the process rules changed
    std::atomic<uint64_t> spywareStopped{0};      // listed spyware stopped
    std::atomic<uint64_t> threatsStopped{0};      // security threats stopped
    std::atomic<uint64_t> popupsBlocked{0};       // pop-ups closed and logged
};
