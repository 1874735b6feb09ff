#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Writes small dBase tables with their memo files, and settings files, from tables of
// records kept in source. Used by the tests' fixtures and by the sample test's build.

struct TDbfFieldDef {
    QString Name;    // stored in upper case, at most 10 characters
    char Type = 'C'; // C, N, L, D or M
    int Length = 10; // ignored for M (10) and L (1) and D (8)
    int Decimals = 0;
};

struct TDbfRecord {
    // One text per field, in field order; logicals "T"/"F"/"?", dates "YYYYMMDD".
    QStringList Values;
    bool Deleted = false;
};

enum class TMemoKind {
    None,   // no memo file (the table must have no M field)
    DBase3, // .dbt, 512-byte blocks, text ended by 0x1A 0x1A
    DBase4, // .dbt, block size in the header, blocks with their own length header
    FoxPro  // .fpt, big-endian block size and lengths
};

struct TDbfTableSpec {
    QList<TDbfFieldDef> Fields;
    QList<TDbfRecord> Records;
    TMemoKind Memo = TMemoKind::DBase3;
    quint8 LanguageDriver = 0; // 0: no mark, texts in code page 437
    int MemoBlockSize = 512;   // DBase4 and FoxPro only
};

// Encodes a text in the code page that `languageDriver` names (437 for 0).
QByteArray EncodeForDriver(const QString& text, quint8 languageDriver);

// Writes `path` (.dbf) and, when the table has a memo kind, its memo file beside it
// (".dbt" or ".fpt", the extension in the case of the table's). Throws std::runtime_error.
void WriteDbf(const QString& path, const TDbfTableSpec& spec);

// Writes a settings file in Windows-1252 with CRLF line ends, `text` given with '\n'.
void WriteIniText(const QString& path, const QString& text);
