#pragma once
// The program's exception classes. Every failure that the user gets to see is an exception
// carrying its German message; the application-wide handler shows it.
#include <QByteArray>
#include <QString>

#include <exception>

// Base of all exceptions of the program.
class Exception : public std::exception {
public:
    explicit Exception(QString message);

    const QString& Message() const noexcept { return fMessage; }
    const char* what() const noexcept override { return fUtf8.constData(); }

private:
    QString fMessage;
    QByteArray fUtf8;
};

// Failures of byte streams and of the typed value stream.
class EStreamError : public Exception {
public:
    using Exception::Exception;
};

// Reading failed: data ended early or held a value of the wrong kind.
class EReadError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

// Writing failed: the target refused the bytes.
class EWriteError : public EStreamError {
public:
    using EStreamError::EStreamError;
};
