#pragma once
// The process description database: for an executable's file name, a readable description and
// keywords that classify it ("Spy" spyware, "Security" a security threat, "Optional" a program
// that may be switched off at log-on). Programs the table does not know are described by their
// own version information, marked with a trailing "*". Every answer is kept for the whole run:
// the security watcher asks about every process in every update.
#include <optional>
#include <string>

extern const char* const ProcessDatabaseUnavailable; // "Unable to Access Process Database"
extern const char* const ProcessDatabaseMissing;     // "The process database is missing."

// The pass phrases of the packed store and of the unpacked one; the build's defaults unless a
// caller (a test, the packing tool) chooses others.
struct StorePassPhrases {
    std::string unpack;
    std::string store;
};
StorePassPhrases defaultStorePassPhrases();

// What opening the store came to: whether lookups can answer, and the reason when something
// could not be read (an unreadable packed store is kept for the next start).
struct StoreOpening {
    bool ready = false;
    std::string problem;
};

// The start-up step. appDir (with a trailing "/") holds the program's files: a pld.dat there
// is unpacked into pldt.dat (enciphered under the store's pass phrase) and deleted. A packed
// store delivered read-only elsewhere (deliveredPacked, beside an installed program) is never
// deleted: it is unpacked into appDir's pldt.dat when that is missing or older. The store is then
// opened read-only in memory. A packed store that cannot be read (damaged, of another pass phrase,
// without the table's columns) stays where it is and leaves the former pldt.dat in use.
StoreOpening OpenProcessDatabase(const std::string& appDir, const std::string& deliveredPacked = "",
                                 const StorePassPhrases& phrases = defaultStorePassPhrases());
// Forgets the open store and every kept answer (a new run, a test).
void CloseProcessDatabase();

// The value of field for the executable's file name: the table's record, else the version
// information with "*" appended; empty when neither knows. "Unable to Access Process Database"
// while the store is not open.
std::string LookupProcessField(const std::string& name, const std::string& field);
// One string of the version information of the program name stands for, followed by "*";
// empty when there is none. Keywords never come from version information.
std::string ReadVersionInfoField(const std::string& name, const std::string& field);
// The lower-case path of a running process with the file name name; name itself when none or
// when it holds a folder.
std::string ResolveProcessPath(const std::string& name);

// What the features ask, with an executable's path or file name in any case.
std::string GetProcessFileName(const std::string& name);    // the name itself when unknown
std::string GetProcessDescription(const std::string& name); // "No description available" when unknown
std::string GetProcessKeywords(const std::string& name);    // empty when unknown

// The keywords the table holds for a program (never version information); nullopt while the
// store is not open, so a caller can tell "no keywords" from "cannot say".
std::optional<std::string> ProcessKeywordsOf(const std::string& name);
// Whether the table gives the program the keyword (a case-sensitive part of its keywords).
bool HasProcessKeyword(const std::string& name, const std::string& keyword);
