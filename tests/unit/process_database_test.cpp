#include <gtest/gtest.h>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include "platform/atomic_file.h"
#include "platform/files.h"
#include "platform/sim/sim_file_version.h"
#include "platform/sim/sim_platform.h"
#include "probe/psys_probe.h"
#include "protection/packing.h"
#include "protection/pdesc.h"
#include "protection/process_store.h"
#include "run/run_context.h"
#include "support/fixture_tree.h"
#include "watch/watcher.h"

namespace {

const StorePassPhrases phrases{"ab12345678", "cde87654321"};
// A low round count keeps the tests quick. The count travels in the packed file's header, so the
// reading side is not told it.
constexpr uint32_t quickRounds = 1000;

// Rows hold name, description and keywords. The keywords of "quiet" come close to the real ones
// but differ in case, and the last name would break a query that was put together from text.
std::string sampleImage() {
    return makeStoreImage({{"bash", "The GNU command shell", ""},
                           {"updnotify", "Tells about updates", "Optional"},
                           {"vt-spy-demo", "A test entry", "Spy"},
                           {"vt-threat-demo", "A test entry", "Security"},
                           {"quiet", "", "lower security spyware"},
                           {"o'brien\"; DROP TABLE qx_exe_lib; --", "Hostile name", "Spy"}});
}

// A folder with the program's files and the simulated machine with a run whose probe watches its
// processes.
struct ProcessDatabaseTest : ::testing::Test {
    void SetUp() override {
        appDir = tree.root() + "/";
        startRun(appDir);
    }
    void TearDown() override {
        CloseProcessDatabase();
        endRun();
    }
    void deliver(const std::string& image, const std::string& phrase = phrases.unpack) {
        writeFileAtomically(appDir + "pld.dat", packStoreImage(image, phrase, quickRounds));
    }
    StoreOpening open(const std::string& delivered = "") {
        return OpenProcessDatabase(appDir, delivered, phrases);
    }
    void addProcess(int32_t pid, const char* exe) {
        SimProcess p;
        p.exeFile = exe;
        plat.sim.simProcesses().table[pid] = p;
        run().watcher().probe().update();
    }

    FixtureTree tree;
    std::string appDir;
    ScopedSimPlatform plat;
    SimFileVersionInfo& version = plat.sim.simFileVersion();
};

TEST(StorePacking, RoundTripsAndRefusesWhatItDidNotMake) {
    const std::string image = sampleImage();
    const std::string packed = packStoreImage(image, "ab12345678", quickRounds);
    EXPECT_EQ(unpackStoreImage(packed, "ab12345678"), image);
    // Holds only because packing also compresses, since the header and tag add bytes of their own.
    EXPECT_LT(packed.size(), image.size());
    const std::string sealed = sealStoreImage(image, "cde87654321", quickRounds);
    EXPECT_EQ(openSealedStoreImage(sealed, "cde87654321"), image);
    // Two packings of one image differ (fresh salt and nonce) and both read back.
    EXPECT_NE(packStoreImage(image, "ab12345678", quickRounds), packed);

    std::string flipped = packed;
    flipped[flipped.size() / 2] ^= 1;
    std::string header = packed;
    header[13] ^= 1; // the round count: covered by the tag
    // The bytes are computed from their index, so the data looks random but is the same in every
    // run.
    std::string random(4096, '\0');
    for (size_t i = 0; i < random.size(); ++i)
        random[i] = char((i * 2654435761u) >> 13);
    // Most rows spoil the data under the right pass phrase. The sealed store comes with the phrase
    // that opens it, so it must be refused for its kind and not for its key.
    const struct {
        const char* what;
        std::string data;
        std::string phrase;
    } bad[] = {
        {"another pass phrase", packed, "ab12345679"},
        {"a changed byte", flipped, "ab12345678"},
        {"a changed header", header, "ab12345678"},
        {"cut short", packed.substr(0, packed.size() - 1), "ab12345678"},
        {"only the header", packed.substr(0, 40), "ab12345678"},
        {"empty", "", "ab12345678"},
        {"random bytes", random, "ab12345678"},
        {"a sealed store", sealed, "cde87654321"},
    };
    for (const auto& b : bad)
        EXPECT_THROW(unpackStoreImage(b.data, b.phrase), std::runtime_error) << b.what;
    // The other direction: the phrase is right, but a packed delivery is not a sealed store.
    EXPECT_THROW(openSealedStoreImage(packed, "ab12345678"), std::runtime_error);
}

TEST(ProcessStoreTable, ChecksColumnsAndBindsNames) {
    ProcessStore s;
    s.open(sampleImage());
    EXPECT_EQ(s.field("bash", "Description"), "The GNU command shell");
    // Case is ignored in the column name but not in the process name, as the next check shows.
    EXPECT_EQ(s.field("bash", "dEsCrIpTiOn"), "The GNU command shell");
    EXPECT_EQ(s.field("BASH", "Description"), std::nullopt); // the key matches exactly
    EXPECT_EQ(s.field("bas", "Description"), std::nullopt);
    EXPECT_EQ(s.field("o'brien\"; DROP TABLE qx_exe_lib; --", "Keywords"), "Spy");
    EXPECT_EQ(s.field("bash", "Author"), std::nullopt);
    // Text that goes on after a real column name is an unknown column, not a part of the query.
    EXPECT_EQ(s.field("bash", "Description FROM qx_exe_lib --"), std::nullopt);
    EXPECT_EQ(s.field("vt-spy-demo", "Keywords"), "Spy"); // the table is still whole

    // A table without rows is valid, because the check concerns the structure and not the content.
    EXPECT_NO_THROW(ProcessStore::check(makeStoreImage({})));
    EXPECT_THROW(ProcessStore::check("SQLite format 3\0 but nothing more"), std::runtime_error);
    EXPECT_THROW(ProcessStore::check(""), std::runtime_error);
}

// A database image made from SQL text, as anyone with SQLite could make a store.
std::string imageFromSql(const char* sql) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr),
              SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_int64 size = 0;
    unsigned char* bytes = sqlite3_serialize(db, "main", &size, 0);
    std::string image(reinterpret_cast<const char*>(bytes), size_t(size));
    sqlite3_free(bytes);
    sqlite3_close(db);
    return image;
}

// Stores whose table is no real table: their lookups could spin for ever, so they never open.
TEST_F(ProcessDatabaseTest, AStoreOfViewsOrEndlessQueriesNeverOpens) {
    const struct {
        const char* what;
        std::string image;
    } cases[] = {
        {"a view over an endless recursive query",
         imageFromSql(
             "CREATE VIEW qx_exe_lib AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
             "SELECT 'bash' AS FileName, 'x' AS Description, 'Spy' AS Keywords FROM n WHERE i < 0;")},
        {"a plain view over a real table",
         imageFromSql("CREATE TABLE t (FileName TEXT, Description TEXT, Keywords TEXT);"
                      "INSERT INTO t VALUES ('bash', 'x', '');"
                      "CREATE VIEW qx_exe_lib AS SELECT * FROM t;")},
        {"a view beside a table of another case",
         imageFromSql("CREATE TABLE QX_EXE_LIB2 (FileName TEXT, Description TEXT, Keywords TEXT);"
                      "CREATE VIEW Qx_Exe_Lib AS SELECT * FROM QX_EXE_LIB2;")},
        {"a virtual table",
         imageFromSql("CREATE VIRTUAL TABLE qx_exe_lib USING fts5(FileName, Description, Keywords);"
                      "INSERT INTO qx_exe_lib VALUES ('bash', 'x', 'Spy');")},
    };
    const StorePassPhrases built = defaultStorePassPhrases();
    for (const auto& c : cases) {
        EXPECT_THROW(ProcessStore::check(c.image), std::runtime_error) << c.what;
        // Delivered packed under the build's own pass phrases, and as the enciphered copy that
        // every start reads: the program starts without the store and says why.
        for (bool sealed : {false, true}) {
            CloseProcessDatabase();
            removeFile(appDir + "pld.dat");
            removeFile(appDir + "pldt.dat");
            if (sealed)
                writeFileAtomically(appDir + "pldt.dat", sealStoreImage(c.image, built.store, quickRounds));
            else
                writeFileAtomically(appDir + "pld.dat", packStoreImage(c.image, built.unpack, quickRounds));
            StoreOpening o = OpenProcessDatabase(appDir, "", built);
            EXPECT_FALSE(o.ready) << c.what;
            EXPECT_EQ(o.problem, "The process database's qx_exe_lib is not a table.") << c.what;
            EXPECT_EQ(GetProcessKeywords("bash"), "Unable to Access Process Database") << c.what;
        }
    }
}

// A lookup that works longer than its bound is abandoned and finds nothing; the store still
// answers the next one.
TEST(ProcessStoreTable, ALookupBeyondItsBoundOfWorkIsAbandoned) {
    std::string sql = "CREATE TABLE qx_exe_lib (FileName TEXT, Description TEXT, Keywords TEXT);"
                      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                      "INSERT INTO qx_exe_lib SELECT 'p' || i, 'd' || i, '' FROM n;";
    const std::string image = imageFromSql(sql.c_str()); // no index: a lookup reads every row before its own
    ProcessStore small(50000);
    small.open(image);
    EXPECT_EQ(small.field("p1", "Description"), "d1");
    EXPECT_EQ(small.field("p20000", "Description"), std::nullopt);
    EXPECT_EQ(small.field("p2", "Description"), "d2");
    ProcessStore usual;
    usual.open(image);
    EXPECT_EQ(usual.field("p20000", "Description"), "d20000");
}

TEST_F(ProcessDatabaseTest, StartUpUnpacksEnciphersAndDeletesTheDeliveredStore) {
    // Before a store is open, the getters made for display answer with a message, while the lookup
    // of keywords returns no value, so callers can tell the two apart.
    EXPECT_EQ(GetProcessDescription("bash"), "Unable to Access Process Database");
    EXPECT_EQ(GetProcessFileName("bash"), "Unable to Access Process Database");
    EXPECT_EQ(GetProcessKeywords("bash"), "Unable to Access Process Database");
    EXPECT_EQ(ProcessKeywordsOf("bash"), std::nullopt);

    deliver(sampleImage());
    StoreOpening o = open();
    EXPECT_TRUE(o.ready) << o.problem;
    EXPECT_FALSE(fileExists(appDir + "pld.dat"));
    const std::string onDisk = readWholeFile(appDir + "pldt.dat");
    // A search from position 0 yields 0 only when the file begins with the SQLite header, so any
    // other result means that no plain database lies on disk.
    EXPECT_NE(onDisk.rfind("SQLite format 3", 0), 0u);
    EXPECT_EQ(onDisk.find("The GNU command shell"), std::string::npos);
    // The folder is dropped, the case lowered and the trailing blank removed, which leaves "bash",
    // the exact key of the table.
    EXPECT_EQ(GetProcessDescription("/usr/bin/BASH "), "The GNU command shell");
    EXPECT_EQ(GetProcessKeywords("vt-threat-demo"), "Security");
    EXPECT_EQ(ProcessKeywordsOf("updnotify"), "Optional");
    EXPECT_TRUE(HasProcessKeyword("updnotify", "Optional"));
    EXPECT_FALSE(HasProcessKeyword("quiet", "Security")); // case counts
    EXPECT_FALSE(HasProcessKeyword("quiet", "Spy"));

    // The next start opens the unpacked store alone.
    CloseProcessDatabase();
    // The delivery was deleted by the first start, so this one has only pldt.dat to work with.
    o = open();
    EXPECT_TRUE(o.ready) << o.problem;
    EXPECT_EQ(GetProcessKeywords("vt-spy-demo"), "Spy");
}

TEST_F(ProcessDatabaseTest, ADamagedDeliveryIsKeptAndAnswersNothing) {
    std::string lacking;
    {
        // An image whose table lacks Keywords.
        lacking = makeStoreImage({{"bash", "x", ""}});
        const std::string marker = "Keywords TEXT NOT NULL DEFAULT ''";
        size_t at = lacking.find(marker);
        ASSERT_NE(at, std::string::npos);
        // Renaming the column in the schema text keeps the file valid while the name is gone.
        lacking.replace(at, 8, "Keyw0rds");
    }
    std::string random(3000, 'x');
    for (size_t i = 0; i < random.size(); ++i)
        random[i] = char(i * 7919 >> 3);
    const std::string good = packStoreImage(sampleImage(), phrases.unpack, quickRounds);
    // The first three fail while being unpacked. The last two unpack well under the right phrase
    // and must be stopped by the check of the database itself.
    const struct {
        const char* what;
        std::string file;
    } cases[] = {
        {"truncated", good.substr(0, good.size() / 2)},
        {"random bytes", random},
        {"another pass phrase", packStoreImage(sampleImage(), "zz99999999", quickRounds)},
        {"a table without Keywords", packStoreImage(lacking, phrases.unpack, quickRounds)},
        {"not a database", packStoreImage(std::string(8192, 'q'), phrases.unpack, quickRounds)},
    };
    for (const auto& c : cases) {
        CloseProcessDatabase();
        // A store left by an earlier case would be opened in place of the bad delivery and hide
        // the failure.
        removeFile(appDir + "pldt.dat");
        writeFileAtomically(appDir + "pld.dat", c.file);
        StoreOpening o = open();
        EXPECT_FALSE(o.ready) << c.what;
        EXPECT_FALSE(o.problem.empty()) << c.what;
        // The bad delivery must stay byte for byte, and no pldt.dat may be left from the attempt.
        EXPECT_EQ(readWholeFile(appDir + "pld.dat"), c.file) << c.what;
        EXPECT_FALSE(fileExists(appDir + "pldt.dat")) << c.what;
        EXPECT_EQ(GetProcessKeywords("vt-threat-demo"), "Unable to Access Process Database") << c.what;
    }
    // A damaged new delivery leaves the store already unpacked in use.
    CloseProcessDatabase();
    removeFile(appDir + "pld.dat");
    deliver(sampleImage());
    ASSERT_TRUE(open().ready);
    writeFileAtomically(appDir + "pld.dat", random);
    CloseProcessDatabase();
    StoreOpening o = open();
    // An opening can be ready and still report a problem: the old store answers while the new
    // delivery was refused.
    EXPECT_TRUE(o.ready);
    EXPECT_FALSE(o.problem.empty());
    EXPECT_TRUE(fileExists(appDir + "pld.dat"));
    EXPECT_EQ(GetProcessKeywords("vt-threat-demo"), "Security");
    // An unpacked store of another pass phrase: nothing answers.
    CloseProcessDatabase();
    removeFile(appDir + "pld.dat");
    writeFileAtomically(appDir + "pldt.dat", sealStoreImage(sampleImage(), "other999999", quickRounds));
    // With no delivery left to renew it from, a store that cannot be deciphered leaves the
    // database closed.
    EXPECT_FALSE(open().ready);
    EXPECT_EQ(GetProcessDescription("bash"), "Unable to Access Process Database");
}

TEST_F(ProcessDatabaseTest, AnInstalledDeliveryIsNeverDeletedAndRenewsTheStoreWhenNewer) {
    FixtureTree share;
    const std::string installed = share.path("pld.dat");
    writeFileAtomically(installed, packStoreImage(sampleImage(), phrases.unpack, quickRounds));
    ASSERT_TRUE(open(installed).ready);
    EXPECT_TRUE(fileExists(installed));
    EXPECT_TRUE(fileExists(appDir + "pldt.dat"));
    const std::string first = readWholeFile(appDir + "pldt.dat");

    // Not newer: the unpacked store stays as it is.
    CloseProcessDatabase();
    ASSERT_TRUE(open(installed).ready);
    EXPECT_EQ(readWholeFile(appDir + "pldt.dat"), first);

    // A newer delivery replaces the store.
    writeFileAtomically(
        installed, packStoreImage(makeStoreImage({{"bash", "Renewed", ""}}), phrases.unpack, quickRounds));
    const long long later = fileModifiedNs(appDir + "pldt.dat") + 2000000000LL;
    struct timespec times[2] = {{later / 1000000000LL, 0}, {later / 1000000000LL, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, installed.c_str(), times, 0), 0);
    CloseProcessDatabase();
    ASSERT_TRUE(open(installed).ready);
    EXPECT_EQ(GetProcessDescription("bash"), "Renewed");
    EXPECT_TRUE(fileExists(installed));
}

// The store and its kept answers belong to the run: a new run starts without them.
TEST_F(ProcessDatabaseTest, ANewRunStartsWithoutTheStore) {
    deliver(sampleImage());
    ASSERT_TRUE(open().ready);
    EXPECT_EQ(GetProcessDescription("bash"), "The GNU command shell");
    startRun(appDir);
    EXPECT_EQ(GetProcessDescription("bash"), "Unable to Access Process Database");
    EXPECT_EQ(ProcessKeywordsOf("bash"), std::nullopt);
    ASSERT_TRUE(open().ready) << "the unpacked store is opened again";
    EXPECT_EQ(GetProcessDescription("bash"), "The GNU command shell");
}

TEST_F(ProcessDatabaseTest, LookupsAreCachedForTheRun) {
    deliver(sampleImage());
    ASSERT_TRUE(open().ready);
    // An empty description is an answer: shown as none, and not asked of the file again.
    EXPECT_EQ(LookupProcessField("quiet", "Description"), "");
    EXPECT_EQ(GetProcessDescription("quiet"), "No description available");
    EXPECT_TRUE(version.asked.empty());
    EXPECT_EQ(GetProcessDescription("Bash"), "The GNU command shell");

    // Replacing the unpacked store on disk changes no answer.
    writeFileAtomically(appDir + "pldt.dat", "garbage");
    EXPECT_EQ(GetProcessDescription("bash"), "The GNU command shell");
    EXPECT_EQ(GetProcessKeywords("vt-spy-demo"), "Spy");

    // A program the table lacks is asked of its file once.
    version.pathFiles["gedit"] = "/usr/bin/gedit";
    version.strings["/usr/bin/gedit"] = {{"FileDescription", "Edit text files"}};
    EXPECT_EQ(GetProcessDescription("gedit"), "Edit text files*");
    EXPECT_EQ(GetProcessDescription("GEDIT"), "Edit text files*");
    EXPECT_EQ(version.asked, (std::vector<std::string>{"/usr/bin/gedit|FileDescription"}));
    version.asked.clear();
    EXPECT_EQ(GetProcessDescription("nothing-known"), "No description available");
    EXPECT_EQ(GetProcessDescription("nothing-known"), "No description available");
    EXPECT_TRUE(version.asked.empty()); // no file found: nothing to ask
}

TEST_F(ProcessDatabaseTest, VersionInformationAnswersWithAStar) {
    deliver(sampleImage());
    ASSERT_TRUE(open().ready);
    addProcess(300, "evince");
    addProcess(301, "copied");
    version.processFiles[300] = "/usr/bin/evince";
    version.processFiles[301] = "/tmp/x/copied";
    version.pathFiles["evince"] = "/elsewhere/evince";
    version.pathFiles["onlyname"] = "/usr/bin/onlyname";
    version.strings["/usr/bin/evince"] = {{"FileDescription", "View documents"},
                                          {"ProductName", "Document Viewer"},
                                          {"FileVersion", "43.1"},
                                          {"Keywords", "Security"}};
    version.strings["/usr/bin/onlyname"] = {{"ProductName", "Only A Name"}};
    const struct {
        const char* name;
        const char* field;
        const char* answer;
    } cases[] = {
        {"evince", "Description", "View documents*"}, // the running process's file, not PATH's
        {"evince", "Name", "Document Viewer*"},
        {"evince", "PartOf", "Document Viewer*"},
        {"evince", "Version", "43.1*"},
        {"evince", "Author", ""},
        {"evince", "Keywords", ""}, // never from version information
        {"evince", "FileName", "evince"},
        {"onlyname", "Description", "Only A Name*"}, // the product name stands in
        {"copied", "Description", ""},
        {"bash", "Description", "The GNU command shell"}, // the table first
        {"bash", "Version", ""},
        {"bash", "SomeFieldNameLongerThanTwenty", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LookupProcessField(c.name, c.field), c.answer) << c.name << " " << c.field;
    EXPECT_EQ(GetProcessFileName("/opt/Evince"), "evince"); // no star on a bare file name
    EXPECT_EQ(GetProcessKeywords("evince"), "");
    EXPECT_FALSE(HasProcessKeyword("evince", "Security"));
    EXPECT_EQ(ResolveProcessPath("evince"), "evince");
    EXPECT_EQ(ResolveProcessPath("/a/evince"), "/a/evince");
}

} // namespace
