#pragma once
// The program's exception classes. Every error the program raises carries its German message;
// the application-wide handler shows it.
#include <QByteArray>
#include <QString>

#include <exception>

// Base of every exception the program raises itself.
class Exception : public std::exception {
public:
    explicit Exception(const QString& message);

    const QString& Message() const { return FMessage; }
    const char* what() const noexcept override { return FUtf8.constData(); }

private:
    QString FMessage;
    QByteArray FUtf8;
};

// Failures of byte streams and of the typed value stream.
class EStreamError : public Exception {
public:
    using Exception::Exception;
};

// Reading failed: the data ended early or held a value of another kind than expected.
class EReadError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

// Writing failed: the target refused the bytes.
class EWriteError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

// An index outside a list's bounds, and other misuse of lists.
class EListError : public Exception {
public:
    using Exception::Exception;
};

// A file that cannot be opened, read or written.
class EInOutError : public Exception {
public:
    using Exception::Exception;
};

// An integer division by zero or a quotient that does not fit.
class EDivByZero : public Exception {
public:
    using Exception::Exception;
};
