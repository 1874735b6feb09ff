// The settings reader on a settings file, then one write. The input's first line names the
// write, "section<TAB>key<TAB>value"; the rest is the file. Every value the file names is
// read; the write then either is refused with the platform's error, leaving the file as it
// was, or changes only its own line (adding its section when there is none) and reads back,
// every other value reading as before.
#include "errors.h"
#include "fuzzfiles.h"
#include "stregini.h"

#include <QStringList>
#include <cstdio>
#include <cstdlib>

namespace {

const QString Missing = QStringLiteral("\x01missing");

struct TWrite {
    QString Section, Key, Value;
};

// Whether the settings file's code page holds `c` as it stands.
bool Storable(QChar c) {
    return c >= u' ' && (c < u'\x7f' || c > u'\x9f');
}

// The write the first line names, in characters the file's code page holds. The value also
// keeps to a form the reader returns as it stands (no blanks or quotes at its ends).
TWrite WriteOf(const QByteArray& firstLine) {
    QStringList parts = QString::fromLatin1(firstLine).split(u'\t');
    while (parts.size() < 3)
        parts << QString();
    TWrite write;
    // A section name holding ']' is written so that it is found again when written, but it
    // reads back cut at its first ']', as Windows reads it; the unit tests hold that case.
    for (const QChar c : parts[0])
        if (Storable(c) && c != u']')
            write.Section += c;
    for (const QChar c : parts[1])
        if (Storable(c))
            write.Key += c;
    for (const QChar c : parts[2])
        if (c >= u'!' && c <= u'~' && c != u'"' && c != u'\'')
            write.Value += c;
    return write;
}

QList<QString> ReadAll(TStRegIni& ini, const QList<TNamedValue>& names) {
    QList<QString> values;
    for (const TNamedValue& named : names) {
        ini.SelectSection(named.Section);
        ini.SectionExists(named.Section);
        ini.ReadNumber(named.Key, -1);
        values << ini.ReadText(named.Key, Missing);
    }
    return values;
}

bool SameName(const QString& a, const QString& b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// Line breaks in `bytes`, a CR LF pair counting once.
qsizetype LineBreaks(const QByteArray& bytes) {
    return bytes.count('\n') + bytes.count('\r') - bytes.count("\r\n");
}

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "settings write: %s\n", what);
    std::abort();
}

// What changed between the two files lies within one old line; the new text holds at most
// the line break the old last line lacked, a section line and the key's own line.
void CheckOnlyOneLineChanged(const QByteArray& before, const QByteArray& after) {
    qsizetype prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    const QByteArray removed = before.mid(prefix, before.size() - prefix - suffix);
    const QByteArray added = after.mid(prefix, after.size() - prefix - suffix);
    if (LineBreaks(removed) > 0)
        Fail("an old line break went");
    if (LineBreaks(added) > 3)
        Fail("more than the key's own line was added");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = InputBytes(data, size);
    const qsizetype firstBreak = input.indexOf('\n');
    if (firstBreak < 0)
        return 0;
    const TWrite write = WriteOf(input.left(firstBreak));
    const QByteArray before = input.mid(firstBreak + 1);
    const QString path = ScratchFolder() + QStringLiteral("/ev1.ini");
    WriteBytes(path, before);

    TStRegIni ini(path);
    QList<TNamedValue> names;
    QList<QString> valuesBefore;
    try {
        names = NamesIn(QString::fromLatin1(before));
        valuesBefore = ReadAll(ini, names);
    } catch (const EPlatformError&) {
        return 0; // a file refused as a whole is not written either
    }

    try {
        ini.SelectSection(write.Section);
        ini.WriteText(write.Key, write.Value);
    } catch (const EPlatformError&) {
        if (ReadBytes(path) != before)
            Fail("a refused write changed the file");
        return 0;
    }
    const QByteArray after = ReadBytes(path);
    CheckOnlyOneLineChanged(before, after);

    TStRegIni reread(path);
    reread.SelectSection(write.Section);
    const QString expected = write.Value.isEmpty() ? Missing : write.Value;
    if (reread.ReadText(write.Key, Missing) != expected)
        Fail("the value written does not read back");
    const QList<QString> valuesAfter = ReadAll(reread, names);
    for (qsizetype i = 0; i < names.size(); ++i) {
        const bool written =
            SameName(names[i].Section, write.Section) && SameName(names[i].Key, write.Key);
        if (!written && valuesAfter[i] != valuesBefore[i])
            Fail("another value changed");
    }
    return 0;
}
