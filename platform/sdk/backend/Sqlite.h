#pragma once
// A thin wrapper of SQLite for the embedded backend server: one connection, prepared statements
// with bound parameters only (no value is ever pasted into SQL text), and errors as exceptions.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::sdk::backend {

struct SqliteError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Parameters are numbered from 1, as in SQL's "?".
    SqliteStatement& Bind(int index, const std::string& value);
    SqliteStatement& Bind(int index, int64_t value);
    SqliteStatement& BindNull(int index);
    // True while a row is there; false when done. Throws on an error.
    bool Step();
    // Runs a statement that returns no rows.
    void Run();
    // Makes the statement ready to run again (bindings kept until bound anew).
    void Reset();
    std::string Text(int column) const;
    int64_t Int(int column) const;
    bool IsNull(int column) const;

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

class SqliteDatabase {
public:
    // ":memory:" for a database that lives with the object; otherwise a file, made when missing.
    explicit SqliteDatabase(const std::string& path);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Runs fixed SQL text (schema, transaction control); never text built from input.
    void Exec(const char* sql);
    sqlite3* Handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

// A write transaction: committed by Commit(), rolled back when left without it.
class SqliteTransaction {
public:
    explicit SqliteTransaction(SqliteDatabase& db);
    ~SqliteTransaction();
    void Commit();

private:
    SqliteDatabase& db_;
    bool done_ = false;
};

}  // namespace platform::sdk::backend
