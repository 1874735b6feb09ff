#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// Base of every failure the platform layers report. The message is the text the
// user sees; the application object shows it and lets the program go on.
class EPlatformError : public std::exception {
public:
    explicit EPlatformError(QString message);
    const QString& Message() const noexcept { return FMessage; }
    const char* what() const noexcept override { return FUtf8.constData(); }

private:
    QString FMessage;
    QByteArray FUtf8;
};

// A text that is not a number, or a number out of range.
class EConvertError : public EPlatformError {
    using EPlatformError::EPlatformError;
};

// The question table engine: missing or malformed files, unknown fields, bad moves.
class EDbfError : public EPlatformError {
    using EPlatformError::EPlatformError;
};

// The settings file and registry reader/writer.
class EIniError : public EPlatformError {
    using EPlatformError::EPlatformError;
};

// Floating-point faults, such as a division by zero.
class EMathError : public EPlatformError {
    using EPlatformError::EPlatformError;
};

// An index outside a list.
class EListError : public EPlatformError {
    using EPlatformError::EPlatformError;
};
