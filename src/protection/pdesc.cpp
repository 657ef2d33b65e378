#include "protection/pdesc.h"

#include <memory>
#include <stdexcept>
#include <unordered_map>

#include "platform/atomic_file.h"
#include "platform/file_version.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "probe/psys_probe.h"
#include "protection/packing.h"
#include "protection/process_store.h"
#include "run/run_context.h"
#include "text/text_values.h"
#include "text/translated_text.h"
#include "watch/watcher.h"

#ifndef VT_STORE_UNPACK_PHRASE
#define VT_STORE_UNPACK_PHRASE "vt58203174"
#endif
#ifndef VT_STORE_PHRASE
#define VT_STORE_PHRASE "vtp61940285"
#endif

const char* const ProcessDatabaseUnavailable =
    VT_TRANSLATE_NOOP("Messages", "Unable to Access Process Database");
const char* const ProcessDatabaseMissing = VT_TRANSLATE_NOOP("Messages", "The process database is missing.");

struct ProcessDatabase {
    ProcessStore store;
    bool ready = false;
    // file name + field -> the answer followed by a blank ("" never asked, " " answered empty).
    std::unordered_map<std::string, std::string> cache;
};

namespace {

// The processes the run's probe saw last, to find a program's file by its name; null before the
// probe's first update or outside a run.
const PComputer* runningProcesses() {
    return run().watching() ? run().watcher().probe().getRoot() : nullptr;
}

// The run's store, made at its first use.
ProcessDatabase& db() {
    std::shared_ptr<ProcessDatabase>& d = run().processDatabase;
    if (!d)
        d = std::make_shared<ProcessDatabase>();
    return *d;
}

std::string reduced(const std::string& name) {
    return name.find_first_of("/\\") == std::string::npos ? name : getfile(name);
}

// The version-information key of a field; empty for fields it never answers.
std::string versionKey(const std::string& field) {
    if (field == "Description")
        return "FileDescription";
    if (field == "Author")
        return "CompanyName";
    if (field == "Name" || field == "PartOf")
        return "ProductName";
    if (field == "Version")
        return "FileVersion";
    // Keywords classify a program as harmful or optional: only the table may say so, never a
    // desktop entry or a package.
    if (lowerCase(field) == "keywords")
        return "";
    // Other fields pass through as keys of their own name if they have at most 20 characters;
    // longer ones go unanswered.
    return field.size() <= 20 ? field : "";
}

// The executable file a program name stands for: the file of a running process with that file
// name, else the program PATH finds.
std::string executableFile(const std::string& name) {
    if (name.find('/') != std::string::npos)
        return name;
    if (const PComputer* root = runningProcesses())
        for (const auto& child : root->children)
            if (child->type == P_PROCESS && child->state != P_GONE) {
                const auto& p = static_cast<const PProcess&>(*child);
                if (getfile(lowerCase(trimBlanks(p.path))) == name) {
                    std::string file = platform().fileVersion->ProcessExecutable(p.id);
                    if (!file.empty())
                        return file;
                }
            }
    return platform().fileVersion->SearchPath(name);
}

} // namespace

StorePassPhrases defaultStorePassPhrases() {
    return {VT_STORE_UNPACK_PHRASE, VT_STORE_PHRASE};
}

void CloseProcessDatabase() {
    ProcessDatabase& d = db();
    d.ready = false;
    d.store.close();
    // Answers remembered from the old store must not outlive it.
    d.cache.clear();
}

StoreOpening OpenProcessDatabase(const std::string& appDir, const std::string& deliveredPacked,
                                 const StorePassPhrases& phrases) {
    CloseProcessDatabase();
    StoreOpening result;
    const std::string local = appDir + "pld.dat";
    const std::string unpacked = appDir + "pldt.dat";
    std::string source;
    if (fileExists(local))
        source = local;
    else if (!deliveredPacked.empty() && fileExists(deliveredPacked) &&
             (!fileExists(unpacked) || fileModifiedNs(deliveredPacked) > fileModifiedNs(unpacked)))
        source = deliveredPacked;

    std::string image;
    if (!source.empty()) {
        std::string fresh;
        try {
            fresh = unpackStoreImage(readWholeFile(source), phrases.unpack);
            ProcessStore::check(fresh);
        } catch (const std::exception& e) {
            fresh.clear();
            result.problem = e.what();
        }
        if (!fresh.empty()) {
            try {
                writeFileAtomically(unpacked, sealStoreImage(fresh, phrases.store));
                // Only a store delivered into the program's own folder is used up; an installed
                // one stays for the other users and for a newer copy's comparison.
                if (source == local)
                    removeFile(local);
            } catch (const std::exception& e) {
                // A folder that cannot be written: this run still uses the new store.
                result.problem = e.what();
            }
            image = std::move(fresh);
        }
    }
    if (image.empty() && fileExists(unpacked)) {
        try {
            image = openSealedStoreImage(readWholeFile(unpacked), phrases.store);
        } catch (const std::exception& e) {
            if (result.problem.empty())
                result.problem = e.what();
        }
    }
    if (!image.empty()) {
        try {
            db().store.open(image);
            db().ready = true;
        } catch (const std::exception& e) {
            if (result.problem.empty())
                result.problem = e.what();
        }
    } else if (result.problem.empty()) {
        result.problem = ProcessDatabaseMissing;
    }
    result.ready = db().ready;
    return result;
}

std::string LookupProcessField(const std::string& rawName, const std::string& rawField) {
    ProcessDatabase& d = db();
    if (!d.ready || !d.store.connected())
        return translatedText("Messages", ProcessDatabaseUnavailable);
    const std::string name = lowerCase(trimBlanks(rawName));
    const std::string field = trimBlanks(rawField);
    std::string& kept = d.cache[name + field];
    if (!kept.empty())
        return trimBlanks(kept);
    if (std::optional<std::string> v = d.store.field(name, field)) {
        kept = *v + " ";
        return trimBlanks(*v);
    }
    std::string v = ReadVersionInfoField(name, field);
    if (v.empty() && field == "Description")
        v = ReadVersionInfoField(name, "Name");
    kept = v + " ";
    return v;
}

std::string ReadVersionInfoField(const std::string& name, const std::string& field) {
    if (field == "FileName")
        return name;
    const std::string key = versionKey(field);
    if (key.empty())
        return {};
    const std::string file = executableFile(ResolveProcessPath(name));
    if (file.empty())
        return {};
    const std::string v = platform().fileVersion->VersionString(file, key);
    return v.empty() ? v : v + "*";
}

std::string ResolveProcessPath(const std::string& name) {
    const PComputer* root = runningProcesses();
    if (name.find_first_of("/\\") != std::string::npos || !root)
        return name;
    for (const auto& child : root->children)
        if (child->type == P_PROCESS) {
            const std::string path = lowerCase(trimBlanks(static_cast<const PProcess&>(*child).path));
            if (getfile(path) == name)
                return path;
        }
    return name;
}

std::string GetProcessFileName(const std::string& name) {
    const std::string n = reduced(name);
    std::string v = LookupProcessField(n, "FileName");
    // An empty answer falls back to the bare file name.
    return v.empty() ? n : v;
}

std::string GetProcessDescription(const std::string& name) {
    std::string v = LookupProcessField(reduced(name), "Description");
    return v.empty() ? "No description available" : v;
}

std::string GetProcessKeywords(const std::string& name) {
    return LookupProcessField(reduced(name), "Keywords");
}

std::optional<std::string> ProcessKeywordsOf(const std::string& name) {
    // No value means the database could not be asked; an empty string means it was asked and has
    // no keywords.
    if (!db().ready || !db().store.connected())
        return std::nullopt;
    return GetProcessKeywords(name);
}

bool HasProcessKeyword(const std::string& name, const std::string& keyword) {
    std::optional<std::string> k = ProcessKeywordsOf(name);
    // An empty keyword would be found in every text, so it is ruled out. The match is a substring:
    // "spy" is also found in "spyware".
    return k && !keyword.empty() && k->find(keyword) != std::string::npos;
}
