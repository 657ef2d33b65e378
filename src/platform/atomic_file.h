#pragma once
#include <string>

// Replaces the file at path with data: written to a temporary file beside it, flushed to the
// disk and renamed over the old one, so a crash leaves the old file or the new one, never half a
// file. Throws std::runtime_error (English message) when the file cannot be written.
void writeFileAtomically(const std::string& path, const std::string& data);
