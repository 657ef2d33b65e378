#include "protection/process_store.h"

#include <cstring>
#include <sqlite3.h>
#include <stdexcept>

#include "text/text_values.h"

namespace {

// The message is read from db while the exception is built, so db must still be open; callers that
// have already closed it pass null.
[[noreturn]] void fail(sqlite3* db, const std::string& what) {
    throw std::runtime_error(what + (db ? std::string(": ") + sqlite3_errmsg(db) : std::string()) + ".");
}

// A connection to an in-memory database holding a copy of image, read-only.
sqlite3* openImage(const std::string& image) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        fail(nullptr, "The process database could not be opened");
    }
    auto* buf = static_cast<unsigned char*>(sqlite3_malloc64(image.size() ? image.size() : 1));
    if (!buf) {
        sqlite3_close(db);
        fail(nullptr, "Out of memory for the process database");
    }
    std::memcpy(buf, image.data(), image.size());
    if (sqlite3_deserialize(db, "main", buf, sqlite3_int64(image.size()), sqlite3_int64(image.size()),
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) != SQLITE_OK) {
        sqlite3_close(db);
        fail(nullptr, "The process database image could not be read");
    }
    // The image may come from anyone who could write the program's folder: no schema object of it
    // is trusted, no extension can be loaded, and views and triggers are off.
    int done = 0;
    bool safe = sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, &done) == SQLITE_OK &&
                sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, &done) == SQLITE_OK &&
                sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, &done) == SQLITE_OK &&
                sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, &done) == SQLITE_OK &&
                sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, &done) == SQLITE_OK;
    if (!safe) {
        sqlite3_close(db);
        fail(nullptr, "The process database could not be opened safely");
    }
    return db;
}

// Virtual machine steps between two looks of the progress handler.
const int StepsPerLook = 1000;

int abandonLongWork(void* work) {
    auto* w = static_cast<std::pair<long, long>*>(work); // steps so far, most steps
    w->first += StepsPerLook;
    return w->first > w->second ? 1 : 0;
}

// The store's table must be a real table of the database: a view or a virtual table could make
// any lookup do endless work.
void requireRealTable(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT type, sql FROM sqlite_master WHERE name = 'qx_exe_lib' COLLATE NOCASE",
                           -1, &st, nullptr) != SQLITE_OK)
        fail(db, "The process database cannot be read");
    int rows = 0;
    bool real = true;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        ++rows;
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const auto* sql = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        std::string text = sql ? lowerCase(trimBlanks(sql)) : "";
        if (!type || std::string(type) != "table" || text.rfind("create table", 0) != 0)
            real = false;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        fail(db, "The process database cannot be read");
    if (rows != 1 || !real)
        throw std::runtime_error("The process database's qx_exe_lib is not a table.");
}

// The table's columns, lower-case name -> name as spelt; throws unless the three are there.
std::map<std::string, std::string> tableColumns(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('qx_exe_lib')", -1, &st, nullptr) !=
        SQLITE_OK)
        fail(db, "The process database cannot be read");
    std::map<std::string, std::string> cols;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        std::string name = t ? t : "";
        cols.emplace(lowerCase(name), name);
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        fail(db, "The process database cannot be read");
    for (const char* need : {"filename", "description", "keywords"})
        if (!cols.count(need))
            throw std::runtime_error("The process database's table lacks the column " + std::string(need) +
                                     ".");
    return cols;
}

// An embedded quote is doubled, so a"b becomes "a""b" and cannot end the identifier early.
std::string quotedIdentifier(const std::string& name) {
    std::string out = "\"";
    for (char c : name)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

} // namespace

ProcessStore::~ProcessStore() {
    close();
}

// Statements go before the connection, which would otherwise refuse to close. On a closed store
// this does nothing, so open and the destructor call it unconditionally.
void ProcessStore::close() {
    for (auto& [name, st] : statements_)
        sqlite3_finalize(st);
    statements_.clear();
    columns_.clear();
    if (db_)
        sqlite3_close(db_);
    db_ = nullptr;
}

void ProcessStore::open(const std::string& image) {
    close();
    sqlite3* db = openImage(image);
    sqlite3_progress_handler(db, StepsPerLook, abandonLongWork, &work_);
    try {
        work_.first = 0;
        requireRealTable(db);
        work_.first = 0;
        columns_ = tableColumns(db);
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    db_ = db;
}

void ProcessStore::check(const std::string& image) {
    ProcessStore s;
    s.open(image);
}

std::optional<std::string> ProcessStore::field(const std::string& name, const std::string& field) {
    if (!db_)
        return std::nullopt;
    auto col = columns_.find(lowerCase(field));
    if (col == columns_.end())
        return std::nullopt;
    sqlite3_stmt*& st = statements_[col->first];
    if (!st) {
        const std::string sql = "SELECT " + quotedIdentifier(col->second) + " FROM qx_exe_lib WHERE " +
                                quotedIdentifier(columns_["filename"]) + " = ?1 LIMIT 1";
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            sqlite3_finalize(st);
            st = nullptr;
            statements_.erase(col->first);
            return std::nullopt;
        }
    }
    sqlite3_reset(st);
    sqlite3_bind_text(st, 1, name.data(), int(name.size()), SQLITE_TRANSIENT);
    std::optional<std::string> out;
    work_.first = 0; // an abandoned lookup finds nothing
    if (sqlite3_step(st) == SQLITE_ROW) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        out = t ? std::string(t, size_t(sqlite3_column_bytes(st, 0))) : std::string();
    }
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return out;
}

std::string makeStoreImage(const std::vector<ProcessRecord>& rows) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        fail(nullptr, "A process database could not be made");
    }
    auto run = [db](const char* sql) {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(db, "A process database could not be made");
    };
    sqlite3_stmt* st = nullptr;
    try {
        run("PRAGMA page_size=4096; CREATE TABLE qx_exe_lib (FileName TEXT PRIMARY KEY NOT NULL, "
            "Description TEXT NOT NULL DEFAULT '', Keywords TEXT NOT NULL DEFAULT ''); BEGIN");
        if (sqlite3_prepare_v2(db, "INSERT INTO qx_exe_lib VALUES (?1, ?2, ?3)", -1, &st, nullptr) !=
            SQLITE_OK)
            fail(db, "A process database could not be made");
        for (const auto& r : rows) {
            sqlite3_bind_text(st, 1, r.fileName.data(), int(r.fileName.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, r.description.data(), int(r.description.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 3, r.keywords.data(), int(r.keywords.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(st) != SQLITE_DONE)
                fail(db, "The record of \"" + r.fileName + "\" could not be stored");
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        st = nullptr;
        run("COMMIT; VACUUM");
        sqlite3_int64 size = 0;
        unsigned char* bytes = sqlite3_serialize(db, "main", &size, 0);
        if (!bytes)
            fail(db, "A process database could not be made");
        std::string image(reinterpret_cast<const char*>(bytes), size_t(size));
        sqlite3_free(bytes);
        sqlite3_close(db);
        return image;
    } catch (...) {
        sqlite3_finalize(st);
        sqlite3_close(db);
        throw;
    }
}
