/*
 * Holds an ODBC handle with the type SQLFreeHandle needs, and passes ownership on by moves that
 * leave the source empty, so that no handle is freed twice.
 */
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <utility>

// Owns one ODBC handle and frees it when it goes.
class OdbcHandle {
public:
    OdbcHandle() = default;
    OdbcHandle(SQLSMALLINT type, SQLHANDLE handle) : type_(type), handle_(handle) {}
    ~OdbcHandle() { reset(); }
    OdbcHandle(const OdbcHandle &) = delete;
    OdbcHandle &operator=(const OdbcHandle &) = delete;
    OdbcHandle(OdbcHandle &&other) noexcept
        : type_(other.type_), handle_(std::exchange(other.handle_, SQLHANDLE{}))
    {
    }
    OdbcHandle &operator=(OdbcHandle &&other) noexcept
    {
        if (this != &other) {
            // The handle held so far is freed before the other is taken; without the test above, a
            // self-move would free its own handle.
            reset();
            type_ = other.type_;
            handle_ = std::exchange(other.handle_, SQLHANDLE{});
        }
        return *this;
    }

    SQLHANDLE get() const { return handle_; }
    SQLSMALLINT type() const { return type_; }
    explicit operator bool() const { return handle_ != SQL_NULL_HANDLE; }

    void reset()
    {
        // handle_ is emptied before SQLFreeHandle is called, so a second reset does nothing.
        if (handle_ != SQL_NULL_HANDLE)
            SQLFreeHandle(type_, std::exchange(handle_, SQLHANDLE{}));
    }

private:
    SQLSMALLINT type_ = 0;
    SQLHANDLE handle_ = SQL_NULL_HANDLE;
};
