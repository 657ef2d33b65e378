/*
 * Checks the simulated registry at three levels: comparing key paths, opening keys and changing
 * their values, and turning a whole tree into text and back. OpenKey hands out key objects that
 * work on the registry behind them, so a value written through one object is seen through another.
 * The access asked for at opening decides whether such an object may write. A test that needs a
 * registry or tree builds its own, so no state passes between tests.
 */
#include <gtest/gtest.h>

#include "platform/reg_tree.h"
#include "platform/sim/sim_platform.h"

namespace {

TEST(RegistryPaths, SplitFoldAndCompare) {
    EXPECT_EQ(splitKeyPath("\\SOFTWARE\\\\Microsoft\\"), (std::vector<std::string>{"SOFTWARE", "Microsoft"}));
    EXPECT_TRUE(splitKeyPath("").empty());
    EXPECT_EQ(foldedKeyPath("\\Software\\MICROSOFT"), "software\\microsoft");
    EXPECT_TRUE(sameRegName("Disable Performance Counters", "disable performance COUNTERS"));
    // Whole names are compared, so a name that merely begins with the other is no match.
    EXPECT_FALSE(sameRegName("Run", "RunOnce"));
}

TEST(SimRegistry, KeysOpenOnlyWhereTheyExistUnlessCreated) {
    SimRegistry reg;
    EXPECT_EQ(reg.OpenKey(HKEY_CURRENT_USER, "Software\\Velocitrone", RegAccess::Full), nullptr);
    // A failed open must leave no trace, or just looking for a key would count as a change.
    EXPECT_EQ(reg.changes, 0);
    auto key = reg.OpenKey(HKEY_CURRENT_USER, "Software\\Velocitrone", RegAccess::Full, true);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->CurrentPath(), "HKEY_CURRENT_USER\\Software\\Velocitrone");
    EXPECT_NE(reg.OpenKey(HKEY_CURRENT_USER, "\\software\\VELOCITRONE\\", RegAccess::Read), nullptr)
        << "paths compare without case, stray separators ignored";
    EXPECT_EQ(reg.OpenKey(HKEY_LOCAL_MACHINE, "Software\\Velocitrone", RegAccess::Read), nullptr)
        << "roots are separate";
    // A line break in a key name is refused even with creation asked for; in the text form a key's
    // path stands on one bracketed line.
    EXPECT_EQ(reg.OpenKey(HKEY_CURRENT_USER, "bad\nname", RegAccess::Full, true), nullptr);
}

TEST(SimRegistry, ValuesTypesAndDeletion) {
    SimRegistry reg;
    auto key = reg.OpenKey(HKEY_CURRENT_USER, "Software\\Test", RegAccess::Full, true);
    EXPECT_TRUE(key->WriteString("Name", "text"));
    EXPECT_TRUE(key->WriteInteger("Count", 7));
    EXPECT_EQ(key->GetValueNames(), (std::vector<std::string>{"Name", "Count"}));
    EXPECT_EQ(key->GetDataType("name"), REG_SZ);
    EXPECT_EQ(key->GetDataType("COUNT"), REG_DWORD);
    EXPECT_EQ(key->GetDataType("Other"), REG_NONE);
    EXPECT_EQ(key->ReadString("Name"), "text");
    EXPECT_EQ(key->ReadInteger("Count"), 7u);
    EXPECT_EQ(key->ReadInteger("Name"), std::nullopt) << "a string is not a DWORD";
    EXPECT_EQ(key->ReadString("Count"), std::nullopt);
    // The write finds the value under another case and replaces it in place, so it keeps its first
    // spelling and its position before Count.
    EXPECT_TRUE(key->WriteInteger("name", 3)) << "rewriting changes the type, keeps the name";
    EXPECT_EQ(key->GetValueNames(), (std::vector<std::string>{"Name", "Count"}));
    EXPECT_EQ(key->ReadInteger("Name"), 3u);
    EXPECT_TRUE(key->DeleteValue("COUNT"));
    EXPECT_FALSE(key->DeleteValue("Count")) << "already gone";
    EXPECT_EQ(key->GetValueNames(), (std::vector<std::string>{"Name"}));
}

TEST(SimRegistry, ReadAccessAndReadOnlyRootsRefuseChanges) {
    SimRegistry reg;
    reg.OpenKey(HKEY_LOCAL_MACHINE, "Software\\Test", RegAccess::Full, true)->WriteString("A", "1");
    // The set-up above may already have counted as changes, so the refused calls are measured
    // against this figure.
    int before = reg.changes;
    auto ro = reg.OpenKey(HKEY_LOCAL_MACHINE, "Software\\Test", RegAccess::Read);
    EXPECT_FALSE(ro->WriteString("A", "2"));
    EXPECT_FALSE(ro->WriteInteger("B", 2));
    EXPECT_FALSE(ro->DeleteValue("A"));
    EXPECT_EQ(ro->ReadString("A"), "1");
    EXPECT_EQ(reg.changes, before);
    // A read-only root refuses at the opening for full access, before any write is tried; opening
    // for reading still works.
    reg.readOnlyRoots.insert(HKEY_LOCAL_MACHINE);
    EXPECT_EQ(reg.OpenKey(HKEY_LOCAL_MACHINE, "Software\\Test", RegAccess::Full), nullptr);
    EXPECT_NE(reg.OpenKey(HKEY_LOCAL_MACHINE, "Software\\Test", RegAccess::Read), nullptr);
}

TEST(RegTreeText, RoundTripKeepsKeysValuesAndAwkwardTexts) {
    RegTree a;
    a.create(HKEY_LOCAL_MACHINE, "SYSTEM\\Empty\\Key");
    auto k = a.openKey(HKEY_CURRENT_USER, "Software\\T", RegAccess::Full, true);
    // Name and data hold characters the text form uses itself: quotes, backslashes, brackets, an
    // equals sign and line ends.
    k->WriteString("quote\"and\\slash", "line1\nline2\r\"q\" \\ [x]=y");
    k->WriteString("", "default value");
    k->WriteInteger("Max", 0xFFFFFFFFu);
    k->WriteString("Empty", "");
    RegTree b;
    b.parse(a.serialize());
    EXPECT_NE(b.find(HKEY_LOCAL_MACHINE, "system\\empty\\key"), nullptr) << "empty keys persist";
    auto r = b.openKey(HKEY_CURRENT_USER, "Software\\T", RegAccess::Read, false);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetValueNames(), (std::vector<std::string>{"quote\"and\\slash", "", "Max", "Empty"}));
    EXPECT_EQ(r->ReadString("quote\"and\\slash"), "line1\nline2\r\"q\" \\ [x]=y");
    EXPECT_EQ(r->ReadString(""), "default value");
    EXPECT_EQ(r->ReadInteger("Max"), 0xFFFFFFFFu);
    EXPECT_EQ(r->ReadString("Empty"), "");
    EXPECT_EQ(b.serialize(), a.serialize());
}

TEST(RegTreeText, DamagedLinesAreSkippedTheRestKept) {
    RegTree t;
    // An unknown root leaves no key to write to, so "lost" is dropped too, although its own line
    // is well formed. Under Good, a bad line costs only itself: "text" comes after five of them
    // and is still read. Nine hex digits do not fit a DWORD.
    t.parse("garbage\n"
            "\"orphan\"=\"before any key\"\n"
            "[HKEY_NOWHERE\\X]\n"
            "\"lost\"=dword:1\n"
            "[HKEY_CURRENT_USER\\Good]\n"
            "\"ok\"=dword:0000002a\n"
            "\"badhex\"=dword:zz\n"
            "\"toolong\"=dword:123456789\n"
            "\"unterminated\"=\"abc\n"
            "\"trailing\"=\"abc\"x\n"
            "noquote=1\n"
            "\"text\"=\"fine\"\r\n"
            "[HKEY_CURRENT_USER\\Truncated");
    auto k = t.openKey(HKEY_CURRENT_USER, "Good", RegAccess::Read, false);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->GetValueNames(), (std::vector<std::string>{"ok", "text"}));
    // Data is read as hexadecimal: 0x2a is 2 * 16 + 10 = 42.
    EXPECT_EQ(k->ReadInteger("ok"), 42u);
    EXPECT_EQ(k->ReadString("text"), "fine");
}

} // namespace
