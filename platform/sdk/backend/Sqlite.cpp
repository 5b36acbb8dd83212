/*
 * Runs SQL for the embedded server over one connection and throws SqliteError, with SQLite's own
 * message, when a step fails. A statement is prepared on construction, bound, stepped row by row
 * and finalised on destruction. It must go before its database does, because sqlite3_close refuses
 * while statements are open. A transaction covers a scope and is undone unless Commit succeeded.
 */
#include "platform/sdk/backend/Sqlite.h"

#include <sqlite3.h>

namespace platform::sdk::backend {

namespace {
[[noreturn]] void Throw(sqlite3* db, const std::string& what) {
    throw SqliteError(what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}
}  // namespace

SqliteStatement::SqliteStatement(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db_, sql, -1, &stmt_, nullptr) != SQLITE_OK) Throw(db_, "prepare");
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

// SQLITE_TRANSIENT makes SQLite copy the bytes, so the string may die before the step. A statement
// that has been stepped needs Reset first, or the bind throws.
SqliteStatement& SqliteStatement::Bind(int index, const std::string& value) {
    if (sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        Throw(db_, "bind");
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, int64_t value) {
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) Throw(db_, "bind");
    return *this;
}

SqliteStatement& SqliteStatement::BindNull(int index) {
    if (sqlite3_bind_null(stmt_, index) != SQLITE_OK) Throw(db_, "bind");
    return *this;
}

bool SqliteStatement::Step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    Throw(db_, "step");
}

void SqliteStatement::Run() {
    while (Step()) {
    }
}

// The result code only repeats the last step's error, which Step has already thrown.
void SqliteStatement::Reset() { sqlite3_reset(stmt_); }

// NULL and empty text both come back as an empty string; IsNull tells them apart.
std::string SqliteStatement::Text(int column) const {
    const unsigned char* text = sqlite3_column_text(stmt_, column);
    if (!text) return {};
    return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
}

int64_t SqliteStatement::Int(int column) const { return sqlite3_column_int64(stmt_, column); }

bool SqliteStatement::IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

SqliteDatabase::SqliteDatabase(const std::string& path) {
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        std::string message =
            "cannot open the backend database " + path + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory");
        // A failed open can still hand back a handle that must be closed; the message is copied
        // first because it belongs to that handle.
        sqlite3_close(db_);
        db_ = nullptr;
        throw SqliteError(message);
    }
    sqlite3_busy_timeout(db_, 5000);
}

SqliteDatabase::~SqliteDatabase() { sqlite3_close(db_); }

void SqliteDatabase::Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw SqliteError(message);
    }
}

// IMMEDIATE takes the write lock here, waiting up to the 5000 ms busy timeout, so a competing
// writer is met before any work is done.
SqliteTransaction::SqliteTransaction(SqliteDatabase& db) : db_(db) { db_.Exec("BEGIN IMMEDIATE"); }

SqliteTransaction::~SqliteTransaction() {
    if (done_) return;
    try {
        db_.Exec("ROLLBACK");
    } catch (const SqliteError&) {
        // Nothing was kept; the connection reports the failure on its next statement.
    }
}

// If COMMIT throws, done_ stays false and the destructor rolls back.
void SqliteTransaction::Commit() {
    db_.Exec("COMMIT");
    done_ = true;
}

}  // namespace platform::sdk::backend
