#include "stregini.h"

#include "errors.h"
#include "numbers.h"
#include "paths.h"

#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringList>
#include <limits>
#include <optional>

namespace {

// ---- Windows-1252 ------------------------------------------------------------------

// 0x80..0x9F; the five unassigned bytes map to the control character of the same
// number, as Windows does, so that they survive a round trip.
const char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString FromCp1252(const char* data, qsizetype size) {
    QString text(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(data[i]);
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
        char mapped = '?';
        for (int k = 0; k < 32; ++k)
            if (Cp1252High[k] == c)
                mapped = char(0x80 + k);
        // A character outside the code page, surrogate pair included, becomes one '?'.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        bytes += mapped;
    }
    return bytes;
}

// ---- whole numbers -----------------------------------------------------------------

bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f';
}

QString TrimBlanks(const QString& text) {
    qsizetype from = 0, to = text.size();
    while (from < to && IsBlank(text[from]))
        ++from;
    while (to > from && IsBlank(text[to - 1]))
        --to;
    return text.mid(from, to - from);
}

// ---- settings files ----------------------------------------------------------------

struct TIniLine {
    enum class TKind { Other, Section, Key };
    TKind Kind = TKind::Other;
    qsizetype Start = 0;      // first byte of the line
    qsizetype End = 0;        // first byte of its line break (or the end of the file)
    qsizetype Next = 0;       // first byte of the next line
    QString Name;             // section or key name, blanks removed
    qsizetype ValueStart = 0; // the value's bytes, blanks removed, quotes kept
    qsizetype ValueEnd = 0;
};

bool IsBlankByte(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

QList<TIniLine> ParseIni(const QByteArray& bytes) {
    QList<TIniLine> lines;
    const qsizetype size = bytes.size();
    qsizetype pos = 0;
    while (pos < size) {
        TIniLine line;
        line.Start = pos;
        qsizetype end = pos;
        while (end < size && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        line.End = end;
        line.Next = end;
        if (end < size)
            line.Next = (bytes[end] == '\r' && end + 1 < size && bytes[end + 1] == '\n') ? end + 2
                                                                                         : end + 1;
        pos = line.Next;

        qsizetype from = line.Start, to = line.End;
        while (from < to && IsBlankByte(bytes[from]))
            ++from;
        while (to > from && IsBlankByte(bytes[to - 1]))
            --to;
        if (from == to || bytes[from] == ';') {
            lines.append(line);
            continue;
        }
        if (bytes[from] == '[') {
            const qsizetype close =
                QByteArrayView(bytes).sliced(from, to - from).lastIndexOf(']') + from;
            if (close > from) {
                line.Kind = TIniLine::TKind::Section;
                line.Name = TrimBlanks(FromCp1252(bytes.constData() + from + 1, close - from - 1));
                lines.append(line);
                continue;
            }
        }
        const qsizetype found = QByteArrayView(bytes).sliced(from, to - from).indexOf('=');
        if (found >= 0) {
            const qsizetype equals = from + found;
            line.Kind = TIniLine::TKind::Key;
            line.Name = TrimBlanks(FromCp1252(bytes.constData() + from, equals - from));
            qsizetype valueStart = equals + 1;
            while (valueStart < to && IsBlankByte(bytes[valueStart]))
                ++valueStart;
            line.ValueStart = valueStart;
            line.ValueEnd = to;
        }
        lines.append(line);
    }
    return lines;
}

bool SameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The header line of the first section named `section`, or -1.
qsizetype FindSection(const QList<TIniLine>& lines, const QString& section) {
    const QString wanted = TrimBlanks(section);
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].Kind == TIniLine::TKind::Section && SameName(lines[i].Name, wanted))
            return i;
    return -1;
}

// The first line of `key` in the section whose header is at `header`, or -1.
qsizetype FindKey(const QList<TIniLine>& lines, qsizetype header, const QString& key) {
    const QString wanted = TrimBlanks(key);
    for (qsizetype i = header + 1; i < lines.size(); ++i) {
        if (lines[i].Kind == TIniLine::TKind::Section)
            break;
        if (lines[i].Kind == TIniLine::TKind::Key && SameName(lines[i].Name, wanted))
            return i;
    }
    return -1;
}

QString UnquotedValue(const QByteArray& bytes, const TIniLine& line) {
    qsizetype from = line.ValueStart, to = line.ValueEnd;
    if (to - from >= 2 && (bytes[from] == '"' || bytes[from] == '\'') &&
        bytes[to - 1] == bytes[from]) {
        ++from;
        --to;
    }
    return FromCp1252(bytes.constData() + from, to - from);
}

// The file's own line break, so that added lines look like their neighbours.
QByteArray LineBreakOf(const QByteArray& bytes) {
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n')
            return "\n";
        if (bytes[i] == '\r')
            return i + 1 < bytes.size() && bytes[i + 1] == '\n' ? "\r\n" : "\r";
    }
    return "\r\n";
}

bool HasLineBreak(const QString& text) {
    return text.contains(u'\r') || text.contains(u'\n');
}

// ---- registry export files ---------------------------------------------------------

const QString CurrentUserRoot = QStringLiteral("HKEY_CURRENT_USER");

QString DecodeRegistryFile(const QByteArray& bytes) {
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2));
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE).decode(bytes.mid(2));
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    return QString::fromUtf8(bytes);
}

// A key path relative to HKEY_CURRENT_USER without outer backslashes, in lower case.
QString NormalizedKey(const QString& key) {
    QString text = key.trimmed();
    while (text.startsWith(u'\\'))
        text.remove(0, 1);
    while (text.endsWith(u'\\'))
        text.chop(1);
    return text.toCaseFolded();
}

// A quoted text starting at `pos`; leaves `pos` after the closing quote.
std::optional<QString> ReadQuoted(const QString& line, qsizetype& pos) {
    if (pos >= line.size() || line[pos] != u'"')
        return std::nullopt;
    QString text;
    for (++pos; pos < line.size(); ++pos) {
        const QChar c = line[pos];
        if (c == u'"') {
            ++pos;
            return text;
        }
        if (c == u'\\' && pos + 1 < line.size() &&
            (line[pos + 1] == u'\\' || line[pos + 1] == u'"'))
            ++pos;
        text += line[pos];
    }
    return std::nullopt;
}

struct TRegValue {
    QString Name;
    QString Text;
    std::optional<int> Number; // dword values only
};

struct TRegistry {
    QStringList Keys;                        // normalized, in file order
    QList<QPair<QString, TRegValue>> Values; // normalized key, value
};

std::optional<TRegValue> ParseRegistryValue(const QString& line) {
    qsizetype pos = 0;
    TRegValue value;
    if (line.startsWith(u'@')) {
        pos = 1;
    } else {
        const auto name = ReadQuoted(line, pos);
        if (!name)
            return std::nullopt;
        value.Name = *name;
    }
    while (pos < line.size() && IsBlank(line[pos]))
        ++pos;
    if (pos >= line.size() || line[pos] != u'=')
        return std::nullopt;
    ++pos;
    while (pos < line.size() && IsBlank(line[pos]))
        ++pos;

    if (pos < line.size() && line[pos] == u'"') {
        const auto text = ReadQuoted(line, pos);
        if (!text || !TrimBlanks(line.mid(pos)).isEmpty())
            return std::nullopt;
        value.Text = *text;
        return value;
    }
    const QString rest = TrimBlanks(line.mid(pos));
    if (rest.startsWith(u"dword:", Qt::CaseInsensitive)) {
        const QString digits = rest.mid(6);
        bool ok = false;
        const uint number = digits.toUInt(&ok, 16);
        if (!ok || digits.isEmpty() || digits.size() > 8 || digits.startsWith(u'+') ||
            digits.startsWith(u'-'))
            return std::nullopt;
        value.Number = int(qint32(number));
        value.Text = QString::number(*value.Number);
        return value;
    }
    return std::nullopt; // binary, expandable and deletion entries are not read here
}

TRegistry LoadRegistry() {
    TRegistry registry;
    QFile file(TStRegIni::RegistryFilePath());
    if (!QFileInfo(file.fileName()).isFile())
        return registry;
    if (!file.open(QIODevice::ReadOnly))
        throw EIniError(QStringLiteral("Cannot read the registry file \"%1\": %2")
                            .arg(file.fileName(), file.errorString()));
    const QString text = DecodeRegistryFile(file.readAll());

    std::optional<QString> currentKey;
    for (QString line : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        line = TrimBlanks(line);
        if (line.startsWith(u'[')) {
            currentKey.reset();
            if (!line.endsWith(u']'))
                continue;
            const QString path = line.mid(1, line.size() - 2).trimmed();
            if (SameName(path, CurrentUserRoot)) {
                currentKey = QString();
            } else if (path.startsWith(CurrentUserRoot + u'\\', Qt::CaseInsensitive)) {
                currentKey = NormalizedKey(path.mid(CurrentUserRoot.size() + 1));
            }
            if (currentKey)
                registry.Keys.append(*currentKey);
            continue;
        }
        if (!currentKey)
            continue;
        if (auto value = ParseRegistryValue(line))
            registry.Values.append({*currentKey, *value});
    }
    return registry;
}

bool RegistryKeyExists(const TRegistry& registry, const QString& key) {
    const QString wanted = NormalizedKey(key);
    for (const QString& present : registry.Keys)
        if (present == wanted || wanted.isEmpty() || present.startsWith(wanted + u'\\'))
            return true;
    return false;
}

// A later entry of the same value replaces an earlier one, as importing the file would.
std::optional<TRegValue> RegistryValue(const TRegistry& registry, const QString& key,
                                       const QString& name) {
    const QString wantedKey = NormalizedKey(key);
    std::optional<TRegValue> found;
    for (const auto& [valueKey, value] : registry.Values)
        if (valueKey == wantedKey && SameName(value.Name, name))
            found = value;
    return found;
}

} // namespace

TStRegIni::TStRegIni(const QString& iniPath) : FIsIni(true), FPath(iniPath) {}

TStRegIni::TStRegIni(TRegRoot) : FIsIni(false) {}

QString TStRegIni::RegistryFilePath() {
    const QString overridden = qEnvironmentVariable("EXAMVALE_REGISTRY");
    if (!overridden.isEmpty())
        return overridden;
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/examvale/registry.reg");
}

void TStRegIni::SelectSection(const QString& section) {
    FSection = section;
}

QByteArray TStRegIni::ReadIniBytes(QString* existingPath) const {
    const QString path = ResolvePath(FPath);
    if (!QFileInfo(path).isFile())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EIniError(QStringLiteral("Cannot read the settings file \"%1\": %2")
                            .arg(path, file.errorString()));
    if (existingPath)
        *existingPath = path;
    return file.readAll();
}

bool TStRegIni::SectionExists(const QString& section) const {
    if (!FIsIni)
        return RegistryKeyExists(LoadRegistry(), section);
    return FindSection(ParseIni(ReadIniBytes(nullptr)), section) >= 0;
}

QString TStRegIni::ReadText(const QString& key, const QString& defaultValue) const {
    QString text;
    if (FIsIni) {
        const QByteArray bytes = ReadIniBytes(nullptr);
        const QList<TIniLine> lines = ParseIni(bytes);
        const qsizetype header = FindSection(lines, FSection);
        const qsizetype at = header < 0 ? -1 : FindKey(lines, header, key);
        if (at >= 0)
            text = UnquotedValue(bytes, lines[at]);
    } else if (const auto value = RegistryValue(LoadRegistry(), FSection, key)) {
        text = value->Text;
    }
    return text.isEmpty() ? defaultValue : text;
}

int TStRegIni::ReadNumber(const QString& key, int defaultValue) const {
    if (!FIsIni) {
        const auto value = RegistryValue(LoadRegistry(), FSection, key);
        if (value && value->Number)
            return *value->Number;
    }
    return StrToIntDef(TrimBlanks(ReadText(key, QString())), defaultValue);
}

void TStRegIni::WriteText(const QString& key, const QString& value) {
    if (!FIsIni)
        throw EIniError(
            QStringLiteral(
                "Cannot write \"%1\" in the registry key \"%2\": the registry is read-only")
                .arg(key, FSection));
    if (HasLineBreak(FSection) || HasLineBreak(key) || HasLineBreak(value) || key.contains(u'=') ||
        TrimBlanks(key).isEmpty())
        throw EIniError(
            QStringLiteral("Cannot write \"%1\" in section \"%2\" of the settings file \"%3\": "
                           "the name or value cannot be stored there")
                .arg(key, FSection, FPath));

    QString path;
    QByteArray bytes = ReadIniBytes(&path);
    if (path.isEmpty()) {
        // A new file is named in upper case, as the old system's writer named it.
        const QString folder = DirectoryPart(FPath);
        const QString name = FileNamePart(FPath).toUpper();
        path = folder.isEmpty() ? name
                                : ResolvePath(folder) + (folder.endsWith(u'/') ? "" : "/") + name;
    }

    const QList<TIniLine> lines = ParseIni(bytes);
    const QByteArray lineBreak = LineBreakOf(bytes);
    const QByteArray entry = ToCp1252(key) + '=' + ToCp1252(value);
    const qsizetype header = FindSection(lines, FSection);
    if (header < 0) {
        if (!bytes.isEmpty() && !bytes.endsWith('\n') && !bytes.endsWith('\r'))
            bytes += lineBreak;
        bytes += '[' + ToCp1252(FSection) + ']' + lineBreak + entry + lineBreak;
    } else if (const qsizetype at = FindKey(lines, header, key); at >= 0) {
        bytes.replace(lines[at].ValueStart, lines[at].ValueEnd - lines[at].ValueStart,
                      ToCp1252(value));
    } else {
        qsizetype after = header;
        for (qsizetype i = header + 1;
             i < lines.size() && lines[i].Kind != TIniLine::TKind::Section; ++i)
            if (lines[i].Kind == TIniLine::TKind::Key)
                after = i;
        const TIniLine& line = lines[after];
        const QByteArray inserted =
            (line.Next == line.End ? lineBreak : QByteArray()) + entry + lineBreak;
        bytes.insert(line.Next, inserted);
    }

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw EIniError(QStringLiteral("Cannot write the settings file \"%1\": %2")
                            .arg(path, file.errorString()));
}
