#include "stregini.h"

#include "codepage.h"
#include "errors.h"
#include "files.h"
#include "numbers.h"
#include "paths.h"

#include <QByteArrayView>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>
#include <QStringList>
#include <map>
#include <optional>
#include <utility>

namespace {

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

bool SameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The bytes of a file a reader bounds, or the reader's error naming the file.
std::optional<QByteArray> ReadBoundedFile(const QString& path, qint64 limit, const QString& what) {
    // Only a missing file reads as empty: a folder or a pipe in its place is reported.
    if (!QFileInfo::exists(path))
        return std::nullopt;
    QString reason;
    auto bytes = ReadWholeFile(path, limit, reason);
    if (!bytes)
        throw EIniError(QStringLiteral("Cannot read the %1 \"%2\": %3").arg(what, path, reason));
    return bytes;
}

// ---- settings files ----------------------------------------------------------------

struct TIniLine {
    enum class TKind { Other, Section, Key };
    TKind Kind = TKind::Other;
    qsizetype Start = 0;      // first byte of the line
    qsizetype End = 0;        // first byte of its line break (or the end of the file)
    qsizetype Next = 0;       // first byte of the next line
    QString Name;             // section or key name, blanks removed
    QString WholeName;        // a section line's text up to its last ']', blanks removed
    qsizetype ValueStart = 0; // the value's bytes, blanks removed, quotes kept
    qsizetype ValueEnd = 0;
};

bool IsBlankByte(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

QString NameOf(const QByteArray& bytes, qsizetype from, qsizetype to) {
    return TrimBlanks(FromCp1252(QByteArrayView(bytes).sliced(from, to - from)));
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
            // The name ends at the first ']' and the rest of the line is ignored; a line
            // without one names a section up to its end.
            const QByteArrayView text = QByteArrayView(bytes).sliced(from, to - from);
            const qsizetype first = text.indexOf(']');
            const qsizetype last = text.lastIndexOf(']');
            line.Kind = TIniLine::TKind::Section;
            line.Name = NameOf(bytes, from + 1, first < 0 ? to : from + first);
            line.WholeName = NameOf(bytes, from + 1, last < 0 ? to : from + last);
            lines.append(line);
            continue;
        }
        const qsizetype found = QByteArrayView(bytes).sliced(from, to - from).indexOf('=');
        if (found >= 0) {
            const qsizetype equals = from + found;
            line.Kind = TIniLine::TKind::Key;
            line.Name = NameOf(bytes, from, equals);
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

// The header line of the first section named `section`, or -1. A name holding ']' reads
// back only up to it, so for writes the line that holds the whole name comes first: a
// later write under that name replaces its own values instead of adding the section again.
qsizetype FindSection(const QList<TIniLine>& lines, const QString& section, bool forWriting) {
    const QString wanted = TrimBlanks(section);
    if (forWriting && wanted.contains(u']'))
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines[i].Kind == TIniLine::TKind::Section && SameName(lines[i].WholeName, wanted))
                return i;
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
    return FromCp1252(QByteArrayView(bytes).sliced(from, to - from));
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

// A key that reads back as itself: a line starting with ';' is a comment and one starting
// with '[' a section, an '=' would end the name early, and a character outside the code
// page would come back as '?'.
bool StorableKey(const QString& key) {
    const QString name = TrimBlanks(key);
    return !name.isEmpty() && !HasLineBreak(key) && !key.contains(u'=') && !name.startsWith(u';') &&
           !name.startsWith(u'[') && FromCp1252(ToCp1252(key)) == key;
}

// ---- registry export files ---------------------------------------------------------

const QString CurrentUserRoot = QStringLiteral("HKEY_CURRENT_USER");

// Without a byte-order mark the file is UTF-8 when written on Linux and in the ANSI code
// page when written by regedit as REGEDIT4.
QString DecodeRegistryFile(const QByteArray& bytes) {
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2));
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE).decode(bytes.mid(2));
    return FromUtf8OrCp1252(bytes);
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

// What follows a value: blanks, then nothing or a ';' comment.
bool EndsEntry(const QString& rest) {
    const QString tail = TrimBlanks(rest);
    return tail.isEmpty() || tail.startsWith(u';');
}

// The text before a ';' comment, blanks removed.
QString WithoutComment(const QString& text) {
    const qsizetype semicolon = text.indexOf(u';');
    return TrimBlanks(semicolon < 0 ? text : text.left(semicolon));
}

// Comma-separated hexadecimal bytes.
std::optional<QByteArray> HexBytes(const QString& text) {
    QByteArray bytes;
    if (text.isEmpty())
        return bytes;
    for (const QString& item : text.split(u',')) {
        const QString digits = item.trimmed();
        bool ok = false;
        const uint byte = digits.toUInt(&ok, 16);
        if (!ok || digits.isEmpty() || digits.size() > 2)
            return std::nullopt;
        bytes += char(byte);
    }
    return bytes;
}

struct TRegValue {
    QString Name;
    QString Text;
    std::optional<int> Number; // dword values only
};

struct TRegEntry {
    enum class TKind { Value, Deletion };
    TKind Kind = TKind::Value;
    TRegValue Value;
};

// Keys are held sorted, so that the keys below a key lie together.
struct TRegistryData {
    using TKeys = std::map<QString, QHash<QString, TRegValue>>;
    // Normalized key, then each value by its name in case-folded form.
    TKeys Keys;

    // The keys below `key`, not the key itself: the names from key + '\' up to key + ']',
    // ']' being the character after '\'. A sibling such as "ev10" beside "ev1" sorts outside.
    std::pair<TKeys::const_iterator, TKeys::const_iterator> Below(const QString& key) const {
        if (key.isEmpty())
            return {Keys.begin(), Keys.end()};
        return {Keys.lower_bound(key + u'\\'), Keys.lower_bound(key + u']')};
    }
    bool Exists(const QString& key) const {
        const auto [first, last] = Below(key);
        return first != last || Keys.count(key) > 0;
    }
    // Two searches and the keys it removes: a file that deletes key after key reads in time
    // linear in its length, whatever keys remain beside the deleted ones.
    void DeleteKey(const QString& key) {
        const auto [first, last] = Below(key);
        Keys.erase(first, last);
        Keys.erase(key);
    }
};

std::optional<TRegEntry> ParseRegistryValue(const QString& line, bool ansiStrings) {
    qsizetype pos = 0;
    TRegEntry entry;
    TRegValue& value = entry.Value;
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
        if (!text || !EndsEntry(line.mid(pos)))
            return std::nullopt;
        value.Text = *text;
        return entry;
    }
    const QString rest = WithoutComment(line.mid(pos));
    if (rest == u"-") {
        entry.Kind = TRegEntry::TKind::Deletion;
        return entry;
    }
    if (rest.startsWith(u"dword:", Qt::CaseInsensitive)) {
        const QString digits = rest.mid(6);
        bool ok = false;
        const uint number = digits.toUInt(&ok, 16);
        if (!ok || digits.isEmpty() || digits.size() > 8 || digits.startsWith(u'+') ||
            digits.startsWith(u'-'))
            return std::nullopt;
        value.Number = int(qint32(number));
        value.Text = QString::number(*value.Number);
        return entry;
    }
    if (rest.startsWith(u"hex(2):", Qt::CaseInsensitive)) {
        // An expandable string is read as the text it holds; its %NAME% parts stay as written.
        const auto bytes = HexBytes(rest.mid(7));
        if (!bytes)
            return std::nullopt;
        QString text = ansiStrings ? FromCp1252(*bytes)
                                   : QStringDecoder(QStringDecoder::Utf16LE).decode(*bytes);
        while (text.endsWith(QChar(0)))
            text.chop(1);
        value.Text = text;
        return entry;
    }
    return std::nullopt; // other binary types are not read here
}

// Whether a line holds nothing but hexadecimal bytes (and perhaps a comment after them), as
// the continuation of a value does.
bool IsHexData(const QString& line) {
    const QString data = line.left(line.indexOf(u';'));
    if (data.isEmpty())
        return false;
    for (const QChar c : data)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F') ||
              c == u',' || c == u' ' || c == u'\t' || c == u'\\'))
            return false;
    return true;
}

// The file's logical lines: a hexadecimal value continues over lines that end in ",\", as
// regedit writes it. A '\' without the comma ends the value there, and so does a next line
// that holds anything but bytes, so that a damaged value cannot take the next key's line into
// itself.
QStringList RegistryLines(const QString& text) {
    QStringList lines;
    QString pending;
    qsizetype from = 0;
    while (from <= text.size()) {
        qsizetype to = from;
        while (to < text.size() && text[to] != u'\r' && text[to] != u'\n')
            ++to;
        QString line = TrimBlanks(text.mid(from, to - from));
        from =
            (to < text.size() && text[to] == u'\r' && to + 1 < text.size() && text[to + 1] == u'\n')
                ? to + 2
                : to + 1;
        if (!pending.isEmpty() && !IsHexData(line)) {
            // Not the value's next bytes (a key line, say): the value ends there, damaged,
            // and the line is read as itself.
            lines.append(pending);
            pending.clear();
        }
        const bool continued =
            (!pending.isEmpty() || line.contains(u"=hex", Qt::CaseInsensitive)) &&
            line.endsWith(u",\\");
        if (continued) {
            line.chop(1);
            pending += line;
            continue;
        }
        lines.append(pending + line);
        pending.clear();
    }
    if (!pending.isEmpty())
        lines.append(pending);
    return lines;
}

TRegistryData ParseRegistry(const QByteArray& bytes) {
    TRegistryData registry;
    const QString text = DecodeRegistryFile(bytes);
    const QStringList lines = RegistryLines(text);
    // REGEDIT4 files hold expandable strings in the ANSI code page, later ones in UTF-16.
    bool ansiStrings = false;
    for (const QString& line : lines)
        if (!line.isEmpty()) {
            ansiStrings = line == u"REGEDIT4";
            break;
        }

    std::optional<QString> currentKey;
    for (const QString& line : lines) {
        if (line.startsWith(u'[')) {
            currentKey.reset();
            if (!line.endsWith(u']'))
                continue;
            QString path = line.mid(1, line.size() - 2).trimmed();
            const bool deletion = path.startsWith(u'-');
            if (deletion)
                path = path.mid(1).trimmed();
            std::optional<QString> key;
            if (SameName(path, CurrentUserRoot))
                key = QString();
            else if (path.startsWith(CurrentUserRoot + u'\\', Qt::CaseInsensitive))
                key = NormalizedKey(path.mid(CurrentUserRoot.size() + 1));
            if (!key)
                continue;
            if (deletion) {
                registry.DeleteKey(*key);
                continue;
            }
            currentKey = key;
            registry.Keys[*key];
            continue;
        }
        if (!currentKey)
            continue;
        const auto entry = ParseRegistryValue(line, ansiStrings);
        if (!entry)
            continue;
        // A later entry of the same value replaces an earlier one, as importing the file would.
        auto& values = registry.Keys[*currentKey];
        const QString name = entry->Value.Name.toCaseFolded();
        if (entry->Kind == TRegEntry::TKind::Value)
            values.insert(name, entry->Value);
        else
            values.remove(name);
    }
    return registry;
}

bool RegistryKeyExists(const TRegistryData& registry, const QString& key) {
    return registry.Exists(NormalizedKey(key));
}

std::optional<TRegValue> RegistryValue(const TRegistryData& registry, const QString& key,
                                       const QString& name) {
    const auto values = registry.Keys.find(NormalizedKey(key));
    if (values == registry.Keys.end())
        return std::nullopt;
    const auto value = values->second.find(name.toCaseFolded());
    if (value == values->second.end())
        return std::nullopt;
    return *value;
}

} // namespace

struct TStRegIni::TIniFile {
    QString Path; // empty when the file does not exist
    QByteArray Bytes;
    QList<TIniLine> Lines;
};

struct TStRegIni::TRegistry : TRegistryData {};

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

QString TStRegIni::NewFilePath() const {
    // A new file is named in upper case, as the old system's writer named it.
    const QString folder = DirectoryPart(FPath);
    const QString name = FileNamePart(FPath).toUpper();
    return folder.isEmpty() ? name
                            : ResolvePath(folder) + (folder.endsWith(u'/') ? "" : "/") + name;
}

QString TStRegIni::FilePath() const {
    const QString found = ResolvePath(FPath);
    return QFileInfo::exists(found) ? found : NewFilePath();
}

TStRegIni::TIniFile TStRegIni::LoadIni() const {
    TIniFile ini;
    const QString path = ResolvePath(FPath);
    if (const auto bytes = ReadBoundedFile(path, MaxIniFileSize, QStringLiteral("settings file"))) {
        ini.Path = path;
        ini.Bytes = *bytes;
        ini.Lines = ParseIni(ini.Bytes);
    }
    return ini;
}

const TStRegIni::TIniFile& TStRegIni::Ini() const {
    if (!FIni)
        FIni = std::make_shared<const TIniFile>(LoadIni());
    return *FIni;
}

const TStRegIni::TRegistry& TStRegIni::Registry() const {
    if (!FRegistry) {
        const auto bytes = ReadBoundedFile(RegistryFilePath(), MaxRegistryFileSize,
                                           QStringLiteral("registry file"));
        FRegistry = std::make_shared<const TRegistry>(
            TRegistry{bytes ? ParseRegistry(*bytes) : TRegistryData()});
    }
    return *FRegistry;
}

bool TStRegIni::SectionExists(const QString& section) const {
    if (!FIsIni)
        return RegistryKeyExists(Registry(), section);
    return FindSection(Ini().Lines, section, false) >= 0;
}

QString TStRegIni::ReadText(const QString& key, const QString& defaultValue) const {
    QString text;
    if (FIsIni) {
        const TIniFile& ini = Ini();
        const qsizetype header = FindSection(ini.Lines, FSection, false);
        const qsizetype at = header < 0 ? -1 : FindKey(ini.Lines, header, key);
        if (at >= 0)
            text = UnquotedValue(ini.Bytes, ini.Lines[at]);
    } else if (const auto value = RegistryValue(Registry(), FSection, key)) {
        text = value->Text;
    }
    return text.isEmpty() ? defaultValue : text;
}

int TStRegIni::ReadNumber(const QString& key, int defaultValue) const {
    if (!FIsIni) {
        const auto value = RegistryValue(Registry(), FSection, key);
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
    if (HasLineBreak(FSection) || HasLineBreak(value) || !StorableKey(key)) {
        // All or none: the update's earlier writes go too.
        DropUpdate();
        throw EIniError(
            QStringLiteral("Cannot write \"%1\" in section \"%2\" of the settings file \"%3\": "
                           "the name or value cannot be stored there")
                .arg(key, FSection, FPath));
    }

    // Read fresh, so that nothing another program wrote since the last read is lost; in an
    // update, the file as read at its start and changed since.
    TIniFile ini = FUpdating ? *FIni : LoadIni();
    const QString path = ini.Path.isEmpty() ? NewFilePath() : ini.Path;

    QByteArray bytes = ini.Bytes;
    const QList<TIniLine>& lines = ini.Lines;
    const QByteArray lineBreak = LineBreakOf(bytes);
    const QByteArray entry = ToCp1252(key) + '=' + ToCp1252(value);
    const qsizetype header = FindSection(lines, FSection, true);
    if (header < 0) {
        if (!bytes.isEmpty() && !bytes.endsWith('\n') && !bytes.endsWith('\r'))
            bytes += lineBreak;
        bytes += '[' + ToCp1252(FSection) + ']' + lineBreak + entry + lineBreak;
    } else if (const qsizetype at = FindKey(lines, header, key); at >= 0) {
        const TIniLine& line = lines[at];
        // A last line without a break gets one, as a new key would.
        if (line.Next == line.End)
            bytes.insert(line.End, lineBreak);
        bytes.replace(line.ValueStart, line.ValueEnd - line.ValueStart, ToCp1252(value));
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

    QString reason;
    if (!FUpdating && !ReplaceWholeFile(path, bytes, reason))
        throw EIniError(
            QStringLiteral("Cannot write the settings file \"%1\": %2").arg(path, reason));
    if (FUpdating)
        FUpdated = true;
    ini.Path = path;
    ini.Bytes = bytes;
    ini.Lines = ParseIni(bytes);
    FIni = std::make_shared<const TIniFile>(std::move(ini));
}

void TStRegIni::BeginUpdate() {
    // The registry refuses every write by itself.
    if (!FIsIni)
        return;
    FIni = std::make_shared<const TIniFile>(LoadIni());
    FUpdating = true;
    FUpdated = false;
}

void TStRegIni::DropUpdate() {
    if (!std::exchange(FUpdating, false))
        return;
    FUpdated = false;
    FIni.reset();
}

void TStRegIni::CommitUpdate() {
    if (!std::exchange(FUpdating, false) || !std::exchange(FUpdated, false))
        return;
    const QString path = FIni->Path;
    QString reason;
    if (!ReplaceWholeFile(path, FIni->Bytes, reason)) {
        // Reads go back to the file, which kept its old bytes.
        FIni.reset();
        throw EIniError(
            QStringLiteral("Cannot write the settings file \"%1\": %2").arg(path, reason));
    }
}
