/*
 * Converts between Windows-1252 bytes and Qt strings, and picks UTF-8 or Windows-1252 for a file's
 * bytes. Bytes 0x80..0x9F go through the table both ways; every other byte maps to the code point
 * of the same number.
 */
#include "codepage.h"

#include <QStringDecoder>

namespace {

// 0x80..0x9F.
const char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

QString FromCp1252(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        text[i] = (byte >= 0x80 && byte < 0xA0) ? QChar(Cp1252High[byte - 0x80]) : QChar(byte);
    }
    return text;
}

QByteArray ToCp1252(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            bytes += char(c);
            continue;
        }
        // The reverse lookup scans all 32 entries; a character not found stays '?'.
        char mapped = '?';
        for (int k = 0; k < 32; ++k)
            if (Cp1252High[k] == c)
                mapped = char(0x80 + k);
        // A surrogate pair is one character, so its low half is skipped and the pair gives a
        // single '?'.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        bytes += mapped;
    }
    return bytes;
}

QString FromUtf8OrCp1252(QByteArrayView bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    return utf8.hasError() ? FromCp1252(bytes) : text;
}
