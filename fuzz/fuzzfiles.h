#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstddef>
#include <cstdint>

// A folder of the fuzzing process's own, removed when the process ends.
QString ScratchFolder();

void WriteBytes(const QString& path, const QByteArray& bytes);
QByteArray ReadBytes(const QString& path);

// The fuzzer's input, without copying.
inline QByteArray InputBytes(const uint8_t* data, size_t size) {
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
}

// A section or key and a value name the input itself names, to ask the reader about.
struct TNamedValue {
    QString Section;
    QString Key;
};

// The sections ("[name]" lines, up to the first ']') and the names before '=' on the lines
// below them, as a first guess at what the file holds; at most `limit` of them.
QList<TNamedValue> NamesIn(const QString& text, qsizetype limit = 64);
