// SQLite, loaded when the program first opens a calculation rather than when it starts: the
// program links no libsqlite3, and these definitions of the functions it calls load the
// library on the first call and hand every call on to it. A start shows the window without
// loading and relocating a library it does not need until a file is opened. The signatures
// are checked against sqlite3.h, which declares the same functions.
//
// Only what the program itself calls is here: a function used anywhere else in the program
// must be added, or the link fails (the program links nothing else that defines it).

#include <sqlite3.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

#include <dlfcn.h>

namespace {

constexpr auto LibraryName = "libsqlite3.so.0";

// The library, loaded once. Without it the program cannot go on, as when the dynamic loader
// misses a library at start: it says so on standard error and ends.
void *library()
{
    static void *const handle = [] {
        void *loaded = dlopen(LibraryName, RTLD_NOW | RTLD_LOCAL);
        if (!loaded) {
            std::fprintf(stderr, "dolmira: error while loading shared libraries: %s\n", dlerror());
            std::abort();
        }
        return loaded;
    }();
    return handle;
}

// The library's function `name`, of the type of `Function`.
template <typename Function>
Function *real(const char *name)
{
    void *found = dlsym(library(), name);
    if (!found) {
        std::fprintf(stderr, "dolmira: %s has no %s\n", LibraryName, name);
        std::abort();
    }
    return reinterpret_cast<Function *>(found);
}

} // namespace

// Each function finds its counterpart in the library on its first call and calls it.
#define DOLMIRA_SQLITE_CALL(name, arguments)                                                             \
    static decltype(&::name) const function = real<std::remove_pointer_t<decltype(&::name)>>(#name); \
    return function arguments

extern "C" {

const char * sqlite3_errstr(int code)
{
    DOLMIRA_SQLITE_CALL(sqlite3_errstr, (code));
}

int sqlite3_open_v2(const char *filename, sqlite3 **db, int flags, const char *vfs)
{
    DOLMIRA_SQLITE_CALL(sqlite3_open_v2, (filename, db, flags, vfs));
}

const char * sqlite3_errmsg(sqlite3 *db)
{
    DOLMIRA_SQLITE_CALL(sqlite3_errmsg, (db));
}

int sqlite3_errcode(sqlite3 *db)
{
    DOLMIRA_SQLITE_CALL(sqlite3_errcode, (db));
}

int sqlite3_extended_result_codes(sqlite3 *db, int onoff)
{
    DOLMIRA_SQLITE_CALL(sqlite3_extended_result_codes, (db, onoff));
}

int sqlite3_busy_timeout(sqlite3 *db, int ms)
{
    DOLMIRA_SQLITE_CALL(sqlite3_busy_timeout, (db, ms));
}

void sqlite3_progress_handler(sqlite3 *db, int instructions, int (*handler)(void *), void *argument)
{
    DOLMIRA_SQLITE_CALL(sqlite3_progress_handler, (db, instructions, handler, argument));
}

int sqlite3_db_readonly(sqlite3 *db, const char *name)
{
    DOLMIRA_SQLITE_CALL(sqlite3_db_readonly, (db, name));
}

int sqlite3_close(sqlite3 *db)
{
    DOLMIRA_SQLITE_CALL(sqlite3_close, (db));
}

int sqlite3_close_v2(sqlite3 *db)
{
    DOLMIRA_SQLITE_CALL(sqlite3_close_v2, (db));
}

int sqlite3_exec(sqlite3 *db, const char *sql, int (*callback)(void *, int, char **, char **), void *argument, char **error)
{
    DOLMIRA_SQLITE_CALL(sqlite3_exec, (db, sql, callback, argument, error));
}

int sqlite3_changes(sqlite3 *db)
{
    DOLMIRA_SQLITE_CALL(sqlite3_changes, (db));
}

sqlite3_int64 sqlite3_last_insert_rowid(sqlite3 *db)
{
    DOLMIRA_SQLITE_CALL(sqlite3_last_insert_rowid, (db));
}

int sqlite3_deserialize(sqlite3 *db, const char *schema, unsigned char *data, sqlite3_int64 size, sqlite3_int64 capacity, unsigned flags)
{
    DOLMIRA_SQLITE_CALL(sqlite3_deserialize, (db, schema, data, size, capacity, flags));
}

void * sqlite3_malloc64(sqlite3_uint64 size)
{
    DOLMIRA_SQLITE_CALL(sqlite3_malloc64, (size));
}

void sqlite3_free(void *memory)
{
    DOLMIRA_SQLITE_CALL(sqlite3_free, (memory));
}

int sqlite3_stricmp(const char *left, const char *right)
{
    DOLMIRA_SQLITE_CALL(sqlite3_stricmp, (left, right));
}

int sqlite3_prepare_v2(sqlite3 *db, const char *sql, int bytes, sqlite3_stmt **statement, const char **tail)
{
    DOLMIRA_SQLITE_CALL(sqlite3_prepare_v2, (db, sql, bytes, statement, tail));
}

int sqlite3_step(sqlite3_stmt *statement)
{
    DOLMIRA_SQLITE_CALL(sqlite3_step, (statement));
}

int sqlite3_reset(sqlite3_stmt *statement)
{
    DOLMIRA_SQLITE_CALL(sqlite3_reset, (statement));
}

int sqlite3_finalize(sqlite3_stmt *statement)
{
    DOLMIRA_SQLITE_CALL(sqlite3_finalize, (statement));
}

int sqlite3_bind_null(sqlite3_stmt *statement, int index)
{
    DOLMIRA_SQLITE_CALL(sqlite3_bind_null, (statement, index));
}

int sqlite3_bind_int(sqlite3_stmt *statement, int index, int value)
{
    DOLMIRA_SQLITE_CALL(sqlite3_bind_int, (statement, index, value));
}

int sqlite3_bind_int64(sqlite3_stmt *statement, int index, sqlite3_int64 value)
{
    DOLMIRA_SQLITE_CALL(sqlite3_bind_int64, (statement, index, value));
}

int sqlite3_bind_double(sqlite3_stmt *statement, int index, double value)
{
    DOLMIRA_SQLITE_CALL(sqlite3_bind_double, (statement, index, value));
}

int sqlite3_bind_text(sqlite3_stmt *statement, int index, const char *text, int bytes, void (*destructor)(void *))
{
    DOLMIRA_SQLITE_CALL(sqlite3_bind_text, (statement, index, text, bytes, destructor));
}

int sqlite3_bind_blob(sqlite3_stmt *statement, int index, const void *blob, int bytes, void (*destructor)(void *))
{
    DOLMIRA_SQLITE_CALL(sqlite3_bind_blob, (statement, index, blob, bytes, destructor));
}

int sqlite3_column_count(sqlite3_stmt *statement)
{
    DOLMIRA_SQLITE_CALL(sqlite3_column_count, (statement));
}

const char * sqlite3_column_name(sqlite3_stmt *statement, int column)
{
    DOLMIRA_SQLITE_CALL(sqlite3_column_name, (statement, column));
}

int sqlite3_column_type(sqlite3_stmt *statement, int column)
{
    DOLMIRA_SQLITE_CALL(sqlite3_column_type, (statement, column));
}

int sqlite3_column_bytes(sqlite3_stmt *statement, int column)
{
    DOLMIRA_SQLITE_CALL(sqlite3_column_bytes, (statement, column));
}

int sqlite3_column_int(sqlite3_stmt *statement, int column)
{
    DOLMIRA_SQLITE_CALL(sqlite3_column_int, (statement, column));
}

sqlite3_int64 sqlite3_column_int64(sqlite3_stmt *statement, int column)
{
    DOLMIRA_SQLITE_CALL(sqlite3_column_int64, (statement, column));
}

double sqlite3_column_double(sqlite3_stmt *statement, int column)
{
    DOLMIRA_SQLITE_CALL(sqlite3_column_double, (statement, column));
}

const unsigned char * sqlite3_column_text(sqlite3_stmt *statement, int column)
{
    DOLMIRA_SQLITE_CALL(sqlite3_column_text, (statement, column));
}

const void * sqlite3_column_blob(sqlite3_stmt *statement, int column)
{
    DOLMIRA_SQLITE_CALL(sqlite3_column_blob, (statement, column));
}

sqlite3_backup * sqlite3_backup_init(sqlite3 *destination, const char *destinationName, sqlite3 *source, const char *sourceName)
{
    DOLMIRA_SQLITE_CALL(sqlite3_backup_init, (destination, destinationName, source, sourceName));
}

int sqlite3_backup_step(sqlite3_backup *backup, int pages)
{
    DOLMIRA_SQLITE_CALL(sqlite3_backup_step, (backup, pages));
}

int sqlite3_backup_finish(sqlite3_backup *backup)
{
    DOLMIRA_SQLITE_CALL(sqlite3_backup_finish, (backup));
}

// Variadic in SQLite; every option the program sets takes an int and an int * (which may be
// null): SQLITE_DBCONFIG_DEFENSIVE, _DQS_DML, _TRUSTED_SCHEMA and their kind.
int sqlite3_db_config(sqlite3 *db, int option, ...)
{
    std::va_list rest;
    va_start(rest, option);
    const int value = va_arg(rest, int);
    int *const result = va_arg(rest, int *);
    va_end(rest);
    DOLMIRA_SQLITE_CALL(sqlite3_db_config, (db, option, value, result));
}

} // extern "C"
