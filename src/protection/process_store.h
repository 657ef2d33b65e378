#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// The table of known executables (qx_exe_lib: FileName, the key, Description and Keywords),
// held as an SQLite database image in memory and opened read-only: nothing the program does can
// change it, and replacing its file while the program runs changes nothing.
class ProcessStore {
public:
    // A lookup in a real store takes a few thousand steps of SQLite's virtual machine at most; one
    // that goes on for ten million is no lookup and is abandoned (a smaller bound may be given).
    static constexpr long DefaultMostSteps = 10'000'000;
    ProcessStore() = default;
    explicit ProcessStore(long mostSteps) : work_{0, mostSteps} {}
    ~ProcessStore();
    ProcessStore(const ProcessStore&) = delete;
    ProcessStore& operator=(const ProcessStore&) = delete;

    // Opens a database image. Throws std::runtime_error, leaving the store closed, when the image
    // is not a database, its qx_exe_lib is anything but a real table (a view, a virtual table) or
    // lacks one of the three columns. The connection trusts nothing of the image's schema, and a
    // statement that works far longer than a lookup can is abandoned.
    void open(const std::string& image);
    void close();
    bool connected() const { return db_ != nullptr; }

    // The value of field (a column name, compared without regard to case) of the record whose
    // FileName equals name exactly; nullopt when there is no such record or no such column, or
    // when the lookup was abandoned.
    // The name is bound as a parameter; only the table's own column names reach the SQL text.
    std::optional<std::string> field(const std::string& name, const std::string& field);

    // Throws unless image is a database with the table and its three columns.
    static void check(const std::string& image);

private:
    sqlite3* db_ = nullptr;
    std::map<std::string, std::string> columns_; // lower-case name -> name as the table spells it
    std::map<std::string, sqlite3_stmt*> statements_;
    // The running statement's steps so far and the most it may take.
    std::pair<long, long> work_{0, DefaultMostSteps};
};

// A database image holding the table with the given rows (file name, description, keywords):
// what the packing tool and the tests make stores from.
struct ProcessRecord {
    std::string fileName, description, keywords;
};
std::string makeStoreImage(const std::vector<ProcessRecord>& rows);
