#pragma once
#include <optional>
#include <string>

// Whole small files (/proc, /sys, config) read in one step; nullopt when unreadable.
std::optional<std::string> readTextFile(const std::string& path);
