/*
 * Runs ApplyRegistryTweaks on a simulated registry and checks the values it leaves, the backup
 * file it keeps and the TweakRun it returns. A tweak line names a root, a key path and a value,
 * then the data after an equals sign. Applying saves a value's former state in the backup before
 * changing it; restoring takes the state from there and drops the entries it has put back. The
 * tests therefore depend on the order of apply and restore calls, which share one backup file per
 * fixture. Two tests wrap the registry in one that refuses changes under a chosen key and logs the
 * attempts, which shows the order of changes and undoing.
 */
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "optimizers/registry_tweaks.h"
#include "platform/sim/sim_platform.h"
#include "support/refusing_registry.h"

namespace {

const std::string Key = "Software\\Tweaks";
// Ends in a separator so that a value name can follow directly; backup entries begin with the same
// text.
const std::string Line = "HKEY_CURRENT_USER\\Software\\Tweaks\\";

class RegistryTweaks : public ::testing::Test {
protected:
    // Applying creates no keys, so without this one the lines under it would change nothing.
    void SetUp() override { sim.simRegistry().tree.create(HKEY_CURRENT_USER, Key); }
    // Opens the key anew at each call through the registry installed at that moment, so it also
    // works after a test has swapped sim.registry.
    std::unique_ptr<RegistryKey> key() { return sim.registry->OpenKey(HKEY_CURRENT_USER, Key, RegAccess::Full); }
    TweakRun apply(const std::vector<std::string>& lines, bool restore = false) {
        return ApplyRegistryTweaks(lines, restore, backup);
    }
    // A missing file reads as empty text, so "" stands for no entries, whether or not the file
    // exists. Binary mode keeps the CR LF line ends visible.
    std::string backupText() const {
        std::ifstream in(backup, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void writeBackup(const std::string& text) const { std::ofstream(backup, std::ios::binary) << text; }
    // A value of a type the engine does not handle (REG_EXPAND_SZ).
    void setExpandString(const std::string& name) {
        // The value is first made as a string, then its type is changed directly in the tree,
        // behind the key object's back.
        key()->WriteString(name, "%PATH%");
        sim.simRegistry().tree.find(HKEY_CURRENT_USER, Key)->value(name)->type = RegDataType(2);
    }

    // Members are initialised in the order declared: sim refers into plat, and backup takes its
    // path from dir, so neither pair may change places. The folder and the backup go with the
    // fixture.
    ScopedSimPlatform plat;
    SimPlatform& sim = plat.sim;
    QTemporaryDir dir;
    std::string backup = dir.filePath("reg_old.dat").toStdString();
};

// How a value is before, the tweak's data, and what apply and then restore leave.
TEST_F(RegistryTweaks, ApplyAndRestoreByTypeTable) {
    enum Before { Missing, Sz, Dword, Expand };
    // The type already there decides how data is written; only for a missing value does the data
    // decide. Thus " 576" becomes the string "576" when the value is missing, stays " 576" in an
    // existing string and becomes the number 576 in an existing DWORD. 4294967296 is 2^32, one
    // more than a DWORD holds, so it stays text.
    struct Case {
        const char* what;
        Before before;
        const char* text;
        uint32_t number;
        const char* data;
        RegDataType afterType;
        // Compared only where the type afterwards is not a DWORD; afterNumber is for the DWORD
        // rows.
        const char* afterText;
        uint32_t afterNumber;
        const char* entry; // nullptr: no entry saved
    } cases[] = {
        {"missing, digits: a DWORD", Missing, "", 0, "20", REG_DWORD, "", 20, "VALUE_DID_NOT_EXIST"},
        {"missing, leading space: a string", Missing, "", 0, " 576", REG_SZ, "576", 0, "VALUE_DID_NOT_EXIST"},
        {"missing, text", Missing, "", 0, "  on  ", REG_SZ, "on", 0, "VALUE_DID_NOT_EXIST"},
        {"missing, empty data", Missing, "", 0, "", REG_SZ, "", 0, "VALUE_DID_NOT_EXIST"},
        {"missing, negative", Missing, "", 0, "-5", REG_DWORD, "", uint32_t(-5), "VALUE_DID_NOT_EXIST"},
        {"missing, beyond 32 bits", Missing, "", 0, "4294967296", REG_SZ, "4294967296", 0, "VALUE_DID_NOT_EXIST"},
        {"string: data verbatim", Sz, "1500", 0, " 576", REG_SZ, " 576", 0, "1500"},
        {"empty string: no entry", Sz, "", 0, "7", REG_SZ, "7", 0, nullptr},
        {"DWORD, leading space", Dword, "", 1500, " 576", REG_DWORD, "", 576, "1500"},
        {"DWORD, not a number", Dword, "", 1500, "abc", REG_DWORD, "", 0, "1500"},
        {"DWORD all ones: signed", Dword, "", 0xFFFFFFFFu, "2", REG_DWORD, "", 2, "-1"},
        {"other type untouched", Expand, "", 0, "2", RegDataType(2), "%PATH%", 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An entry left for V would make the next apply skip it, as its former state would count
        // as saved.
        std::filesystem::remove(backup);
        key()->DeleteValue("V");
        if (c.before == Sz)
            key()->WriteString("V", c.text);
        else if (c.before == Dword)
            key()->WriteInteger("V", c.number);
        else if (c.before == Expand)
            setExpandString("V");
        apply({Line + "V=" + c.data});
        // Only the key's node is held on to. The value is looked up again at each check, because
        // the restore below may delete it.
        auto& node = *sim.simRegistry().tree.find(HKEY_CURRENT_USER, Key);
        ASSERT_NE(node.value("V"), nullptr);
        EXPECT_EQ(node.value("V")->type, c.afterType);
        if (c.afterType == REG_DWORD)
            EXPECT_EQ(node.value("V")->dword, c.afterNumber);
        else
            EXPECT_EQ(node.value("V")->text, c.afterText);
        EXPECT_EQ(backupText(), c.entry ? Line + "V=" + c.entry + "\r\n" : std::string());

        // The line only says which value to restore; its data is not written. In the "string: data
        // verbatim" row, " 576" goes back to the saved "1500".
        apply({Line + "V=" + c.data}, true);
        EXPECT_EQ(backupText(), "") << "a restored entry goes";
        if (c.before == Missing) {
            EXPECT_EQ(node.value("V"), nullptr);
        } else if (c.before == Sz) {
            EXPECT_EQ(key()->ReadString("V"), c.entry ? c.text : c.data) << "no entry, left as written";
        } else if (c.before == Dword) {
            // The saved text is signed decimal, so "-1" has to come back as 0xFFFFFFFF.
            EXPECT_EQ(key()->ReadInteger("V"), c.number);
        }
    }
}

TEST_F(RegistryTweaks, TheFirstSavedStateSurvivesASecondApply) {
    key()->WriteInteger("A", 1);
    apply({Line + "A=2", Line + "B=3"});
    // A change made between the two applies. If the second apply saved it, 9 would replace the
    // true former value 1 in the backup.
    key()->WriteInteger("A", 9);
    // Taken after the write of 9, so that only the second apply can move the count.
    int changes = sim.simRegistry().changes;
    apply({Line + "a=4", Line + "b=5"}); // names compare without case
    EXPECT_EQ(sim.simRegistry().changes, changes) << "nothing written for names with entries";
    EXPECT_EQ(key()->ReadInteger("A"), 9u);
    EXPECT_EQ(backupText(), Line + "A=1\r\n" + Line + "B=VALUE_DID_NOT_EXIST\r\n");
    apply({Line + "A=2", Line + "B=3"}, true);
    EXPECT_EQ(key()->ReadInteger("A"), 1u);
    EXPECT_FALSE(key()->ValueExists("B"));
}

TEST_F(RegistryTweaks, RestoreFollowsTheValueAsItIsNow) {
    key()->WriteInteger("Typed", 1500);
    key()->WriteInteger("Gone", 1);
    key()->WriteInteger("Odd", 5);
    apply({Line + "Typed=1", Line + "Gone=2", Line + "Odd=3"});
    // Each value now differs in kind from when it was saved: a string instead of a DWORD, nothing
    // at all, and a type that is not handled. The restore goes by what it finds now, not by the
    // type at saving.
    key()->WriteString("Typed", "text now");
    key()->DeleteValue("Gone");
    setExpandString("Odd");
    apply({Line + "Typed=1", Line + "Gone=2", Line + "Odd=3"}, true);
    EXPECT_EQ(key()->ReadString("Typed"), "1500") << "saved decimal written as a string";
    EXPECT_FALSE(key()->ValueExists("Gone")) << "not made again";
    EXPECT_EQ(backupText(), Line + "Gone=1\r\n" + Line + "Odd=5\r\n") << "entries of values not restored stay";
    // The 8 does not matter: it is enough that a value is there again to take the saved 1.
    key()->WriteInteger("Gone", 8);
    apply({Line + "Gone=2"}, true);
    EXPECT_EQ(key()->ReadInteger("Gone"), 1u) << "restored once the value is back";
}

TEST_F(RegistryTweaks, RestoreWithoutBackupChangesNothing) {
    key()->WriteInteger("A", 1);
    apply({Line + "A=2"});
    std::filesystem::remove(backup);
    // The former 1 was recorded only in the removed file, so the restore has nothing to write and
    // A stays at 2.
    apply({Line + "A=2"}, true);
    EXPECT_EQ(key()->ReadInteger("A"), 2u);
    EXPECT_EQ(backupText(), "") << "the list is written, empty";
}

TEST_F(RegistryTweaks, BadRootsThrowAfterTheLinesBeforeThem) {
    // The message names the text before the first backslash, or nothing when there is no backslash
    // before the equals sign. Roots must match in exact case, unlike key paths and value names.
    struct Case {
        std::string line, message;
    } cases[] = {
        {"HKLM\\SYSTEM\\X=1", "Bad Root Key, HKLM"},
        {"no equals sign at all", "Bad Root Key, "},
        {"hkey_current_user\\Software\\Tweaks\\V=1", "Bad Root Key, hkey_current_user"},
        {"HKEY_DYN_DATA\\PerfStats\\V=1", "Bad Root Key, HKEY_DYN_DATA"},
        {"HKEY_CURRENT_USER=1", "Bad Root Key, "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::filesystem::remove(backup);
        // First is left over from the previous case; were it still there, its entry would hold a
        // number instead of the marker.
        key()->DeleteValue("First");
        try {
            apply({Line + "First=1", c.line, Line + "After=1"});
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        // A bad root ends the run by an exception but undoes nothing: the line before it stays
        // applied and keeps its entry. A refused change, by contrast, takes the whole run back.
        EXPECT_TRUE(key()->ValueExists("First"));
        EXPECT_FALSE(key()->ValueExists("After"));
        EXPECT_EQ(backupText(), Line + "First=VALUE_DID_NOT_EXIST\r\n");
    }
}

TEST_F(RegistryTweaks, EveryRootAndMissingKeys) {
    const std::pair<const char*, RegRoot> roots[] = {{"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
                                                     {"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
                                                     {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
                                                     {"HKEY_USERS", HKEY_USERS},
                                                     {"HKEY_CURRENT_CONFIG", HKEY_CURRENT_CONFIG}};
    std::vector<std::string> lines;
    for (auto& [name, root] : roots) {
        sim.simRegistry().tree.create(root, "A\\B");
        lines.push_back(std::string(name) + "\\A\\B\\V=1");
    }
    lines.push_back("HKEY_CURRENT_USER\\No\\Such\\Key\\V=1");
    TweakRun run = apply(lines);
    // Six lines, five keys opened: a key that does not exist counts neither as opened nor as
    // refused.
    EXPECT_EQ(run.keysOpened, 5);
    EXPECT_EQ(run.keysRefused, 0);
    for (auto& [name, root] : roots)
        EXPECT_EQ(sim.registry->OpenKey(root, "A\\B", RegAccess::Read)->ReadInteger("V"), 1u) << name;
    EXPECT_EQ(sim.registry->OpenKey(HKEY_CURRENT_USER, "No\\Such\\Key", RegAccess::Read), nullptr)
        << "keys are never created";
}

TEST_F(RegistryTweaks, KeysThatRefuseChangesAreCounted) {
    sim.simRegistry().tree.create(HKEY_LOCAL_MACHINE, "A");
    sim.simRegistry().readOnlyRoots.insert(HKEY_LOCAL_MACHINE);
    // Rights are needed when a key refused and none could be changed. In the second case one key
    // refuses but the other opens, so the answer is no; a missing key alone does not ask for
    // rights either.
    struct Case {
        std::vector<std::string> lines;
        bool needsRights;
    } cases[] = {
        {{"HKEY_LOCAL_MACHINE\\A\\V=1", "HKEY_LOCAL_MACHINE\\Missing\\V=1"}, true},
        {{"HKEY_LOCAL_MACHINE\\A\\V=1", Line + "V=1"}, false},
        {{"HKEY_LOCAL_MACHINE\\Missing\\V=1"}, false},
        {{}, false},
    };
    for (const Case& c : cases) {
        TweakRun run = apply(c.lines);
        EXPECT_EQ(run.needsRights(), c.needsRights) << c.lines.size();
    }
    EXPECT_EQ(sim.simRegistry().tree.find(HKEY_LOCAL_MACHINE, "A")->values.size(), 0u);
}

TEST_F(RegistryTweaks, DamagedBackupFilesReadWhatTheyCan) {
    key()->WriteInteger("A", 1);
    key()->WriteInteger("B", 1);
    std::string longLine(1 << 20, 'x');
    // In each case A must go from 1 to 2 and back to 1 in spite of the file's content. The "NULs"
    // row even names A, yet its entry must not pass for a saved state, or apply would leave A at
    // 1.
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"binary", std::string("\x01\xff\xfe\x80=\x02\n", 7)},
        {"no equals sign", "just text\r\n"},
        {"a 1 MB line", longLine + "\r\n"},
        {"NULs", Line + "A=" + std::string("\0\0\r\n", 4)},
        {"LF ends", Line + "B=5\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBackup(c.text);
        // The next apply saves this 1, and the restore must find it again among the damaged lines.
        key()->WriteInteger("A", 1);
        apply({Line + "A=2"});
        EXPECT_EQ(key()->ReadInteger("A"), 2u);
        apply({Line + "A=2", Line + "B=3"}, true);
        EXPECT_EQ(key()->ReadInteger("A"), 1u);
    }
    // Only the last file has an entry for B, so the earlier restores left it at 1.
    EXPECT_EQ(key()->ReadInteger("B"), 5u) << "an entry with LF ends is read";
    // A line splits at its first equals sign, so "c=x=y" gives the name c and the data "x=y". A
    // line without one is skipped, and a lone "=" gives an empty name with empty data.
    EXPECT_EQ(parseTweakBackup("a=1\r\nb\r\nc=x=y\n=\n"),
              (std::vector<std::pair<std::string, std::string>>{{"a", "1"}, {"c", "x=y"}, {"", ""}}));
}

TEST_F(RegistryTweaks, ABackupThatCannotBeWrittenStopsBeforeTheValueChanges) {
    key()->WriteInteger("A", 1);
    std::string blocked = dir.filePath("no/such/folder/reg_old.dat").toStdString();
    // Called directly because apply() uses the fixture's writable file. The entry has to be
    // written before the value: in the other order a failed write would leave A at 2 and its
    // former 1 recorded nowhere.
    EXPECT_THROW(ApplyRegistryTweaks({Line + "A=2"}, false, blocked), std::runtime_error);
    EXPECT_EQ(key()->ReadInteger("A"), 1u) << "the former value is never lost";
}

// An optimisation is done whole or not at all: at a refused value every change the run made goes
// back, the entries with them; the lines after it are not applied.
TEST_F(RegistryTweaks, ARefusedChangeUndoesTheWholeRun) {
    const std::string refusing = "Software\\Refusing";
    sim.simRegistry().tree.create(HKEY_CURRENT_USER, refusing);
    key()->WriteInteger("Kept", 1);
    // Changing an empty string saves no entry, so undoing this one cannot rely on the backup file;
    // the run itself has to remember the old text.
    key()->WriteString("Empty", "");
    // Written before the registry is wrapped, since the wrapper would refuse it.
    sim.registry->OpenKey(HKEY_CURRENT_USER, refusing, RegAccess::Full)->WriteInteger("R", 7);
    writeBackup(Line + "Old=3\r\n"); // an earlier run's entry, not this run's to undo
    key()->WriteInteger("Old", 9);
    // sim.registry owns the wrapper; reg is only a way to read its log and switch the refusing
    // off, valid while the wrapper stays installed. The wrapper takes over the simulated registry
    // with the values set so far.
    auto* reg = new RefusingRegistry(std::move(sim.registry), refusing);
    sim.registry.reset(reg);

    TweakRun run = apply({Line + "New=20", Line + "Kept=2", Line + "Empty=x", Line + "Old=4",
                          "HKEY_CURRENT_USER\\" + refusing + "\\R=8", Line + "After=1"});
    EXPECT_EQ(run.refused, "HKEY_CURRENT_USER\\" + refusing + "\\R");
    // Old is not in the log because it already has an entry, and After is not because the run ends
    // at R. R itself never changed, so there is nothing to undo for it.
    EXPECT_EQ(reg->log, (std::vector<std::string>{"set New=20", "set Kept=2", "set Empty=x", "set R=8 (refused)",
                                                  "set Empty=", "set Kept=1", "delete New"}))
        << "each change ran and was undone, the last first";
    EXPECT_FALSE(key()->ValueExists("New"));
    EXPECT_EQ(key()->ReadInteger("Kept"), 1u);
    EXPECT_EQ(key()->ReadString("Empty"), "");
    EXPECT_EQ(key()->ReadInteger("Old"), 9u);
    EXPECT_FALSE(key()->ValueExists("After"));
    EXPECT_EQ(backupText(), Line + "Old=3\r\n") << "no entry claims a change that was undone";

    // Nothing refused: the same lines apply whole.
    reg->refuse = false;
    // New is written again only because the failed run's entry is gone; a leftover entry would
    // have made this run skip it.
    run = apply({Line + "New=20", "HKEY_CURRENT_USER\\" + refusing + "\\R=8"});
    EXPECT_EQ(run.refused, "");
    EXPECT_EQ(key()->ReadInteger("New"), 20u);
}

// A restore puts back what it can; a value that would not take its former state keeps its
// entry for the next restore, and the run says which one.
TEST_F(RegistryTweaks, ARefusedRestoreKeepsItsEntry) {
    const std::string refusing = "Software\\Refusing";
    sim.simRegistry().tree.create(HKEY_CURRENT_USER, refusing);
    sim.registry->OpenKey(HKEY_CURRENT_USER, refusing, RegAccess::Full)->WriteInteger("R", 7);
    const std::vector<std::string> lines = {"HKEY_CURRENT_USER\\" + refusing + "\\R=8", Line + "A=1"};
    // Applied while nothing refuses, so that the backup holds R=7 and the marker for A before the
    // restore is tried.
    apply(lines);
    auto* reg = new RefusingRegistry(std::move(sim.registry), refusing);
    sim.registry.reset(reg);
    TweakRun run = apply(lines, true);
    EXPECT_EQ(run.refused, "HKEY_CURRENT_USER\\" + refusing + "\\R");
    // Unlike an apply, a restore carries on after a refusal: A is still deleted and loses its
    // entry.
    EXPECT_EQ(reg->log, (std::vector<std::string>{"set R=7 (refused)", "delete A"}));
    EXPECT_EQ(backupText(), "HKEY_CURRENT_USER\\" + refusing + "\\R=7\r\n");
    reg->refuse = false;
    // Only R has an entry now, so this second restore finishes what the first could not and
    // empties the backup.
    run = apply(lines, true);
    EXPECT_EQ(run.refused, "");
    EXPECT_EQ(backupText(), "");
    EXPECT_EQ(sim.registry->OpenKey(HKEY_CURRENT_USER, refusing, RegAccess::Read)->ReadInteger("R"), 7u);
}

} // namespace
