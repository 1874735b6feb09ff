#include "tzdbf.h"

#include "errors.h"
#include "paths.h"

#include <QFile>
#include <QHash>
#include <cerrno>
#include <climits>
#include <cstring>
#include <iconv.h>

namespace {

// Language-driver ids of the table header and the code pages they name. A driver we do
// not know, or whose code page the system cannot convert, reads as the DOS default 437.
struct TDriverPage {
    quint8 Id;
    const char* CodePage;
};

constexpr TDriverPage DriverPages[] = {
    {0x01, "CP437"},  {0x02, "CP850"},        {0x03, "CP1252"}, {0x04, "MACINTOSH"},
    {0x08, "CP865"},  {0x09, "CP437"},        {0x0A, "CP850"},  {0x0B, "CP437"},
    {0x0D, "CP437"},  {0x0E, "CP850"},        {0x0F, "CP437"},  {0x10, "CP850"},
    {0x11, "CP437"},  {0x12, "CP850"},        {0x13, "CP932"},  {0x14, "CP850"},
    {0x15, "CP437"},  {0x16, "CP850"},        {0x17, "CP865"},  {0x18, "CP437"},
    {0x19, "CP437"},  {0x1A, "CP850"},        {0x1B, "CP437"},  {0x1C, "CP863"},
    {0x1D, "CP850"},  {0x1F, "CP852"},        {0x22, "CP852"},  {0x23, "CP852"},
    {0x24, "CP860"},  {0x25, "CP850"},        {0x26, "CP866"},  {0x37, "CP850"},
    {0x40, "CP852"},  {0x4D, "CP936"},        {0x4E, "CP949"},  {0x4F, "CP950"},
    {0x50, "CP874"},  {0x57, "CP1252"},       {0x58, "CP1252"}, {0x59, "CP1252"},
    {0x64, "CP852"},  {0x65, "CP866"},        {0x66, "CP865"},  {0x67, "CP861"},
    {0x6A, "CP737"},  {0x6B, "CP857"},        {0x6C, "CP863"},  {0x78, "CP950"},
    {0x79, "CP949"},  {0x7A, "CP936"},        {0x7B, "CP932"},  {0x7C, "CP874"},
    {0x7D, "CP1255"}, {0x7E, "CP1256"},       {0x86, "CP737"},  {0x87, "CP852"},
    {0x88, "CP857"},  {0x96, "MAC-CYRILLIC"}, {0xC8, "CP1250"}, {0xC9, "CP1251"},
    {0xCA, "CP1254"}, {0xCB, "CP1253"},       {0xCC, "CP1257"},
};

const char* CodePageOf(quint8 driver) {
    for (const TDriverPage& p : DriverPages)
        if (p.Id == driver)
            return p.CodePage;
    return "CP437";
}

bool IsMultiByte(const char* codePage) {
    return !strcmp(codePage, "CP932") || !strcmp(codePage, "CP936") || !strcmp(codePage, "CP949") ||
           !strcmp(codePage, "CP950");
}

quint32 Le16(const uchar* p) {
    return p[0] | (p[1] << 8);
}
quint32 Le32(const uchar* p) {
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}
quint32 Be32(const uchar* p) {
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

bool IsVisualFoxPro(quint8 version) {
    return version >= 0x30 && version <= 0x32;
}
bool IsFoxPro(quint8 version) {
    return IsVisualFoxPro(version) || version == 0xF5 || version == 0xFB;
}

bool IsBlank(uchar c) {
    return c == ' ' || c == 0;
}

// Converts texts of one code page into Unicode: single-byte pages through a table built
// once, multibyte pages through iconv for each text.
class TDecoder {
public:
    explicit TDecoder(const char* codePage) {
        if (IsMultiByte(codePage)) {
            FIconv = iconv_open("UTF-8", codePage);
            if (FIconv != iconv_t(-1))
                return;
            codePage = "CP437";
        }
        if (!BuildTable(codePage))
            for (int b = 0; b < 256; ++b)
                FTable[b] = QChar(b); // no converter at all: Latin-1 rather than nothing
        FAsciiSafe = true;
        for (int b = 0; b < 128; ++b)
            FAsciiSafe = FAsciiSafe && FTable[b].unicode() == b;
    }
    ~TDecoder() {
        if (FIconv != iconv_t(-1))
            iconv_close(FIconv);
    }
    TDecoder(const TDecoder&) = delete;
    TDecoder& operator=(const TDecoder&) = delete;

    QString Decode(const uchar* p, qsizetype n) const {
        if (FIconv != iconv_t(-1))
            return DecodeMultiByte(p, n);
        if (FAsciiSafe) {
            qsizetype i = 0;
            while (i < n && p[i] < 0x80)
                ++i;
            if (i == n)
                return QString::fromLatin1(reinterpret_cast<const char*>(p), n);
        }
        QString s(n, Qt::Uninitialized);
        QChar* out = s.data();
        for (qsizetype i = 0; i < n; ++i)
            out[i] = FTable[p[i]];
        return s;
    }

private:
    bool BuildTable(const char* codePage) {
        iconv_t cd = iconv_open("UTF-8", codePage);
        if (cd == iconv_t(-1))
            return false;
        for (int b = 0; b < 256; ++b) {
            char in = char(b);
            char out[8];
            char* inP = &in;
            char* outP = out;
            size_t inLeft = 1, outLeft = sizeof out;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            const QString s = iconv(cd, &inP, &inLeft, &outP, &outLeft) == size_t(-1)
                                  ? QString()
                                  : QString::fromUtf8(out, outP - out);
            // A byte the page leaves undefined keeps its own value, as Windows does.
            FTable[b] = s.size() == 1 ? s[0] : QChar(b);
        }
        iconv_close(cd);
        return true;
    }

    QString DecodeMultiByte(const uchar* p, qsizetype n) const {
        QByteArray out(n * 4 + 8, Qt::Uninitialized);
        char* inP = const_cast<char*>(reinterpret_cast<const char*>(p));
        size_t inLeft = size_t(n);
        char* outP = out.data();
        size_t outLeft = size_t(out.size());
        iconv(FIconv, nullptr, nullptr, nullptr, nullptr);
        while (inLeft > 0) {
            if (iconv(FIconv, &inP, &inLeft, &outP, &outLeft) != size_t(-1))
                break;
            if (errno == E2BIG || outLeft < 3)
                break; // cannot happen with four output bytes per input byte
            // An invalid or cut-off sequence: one replacement character per byte.
            memcpy(outP, "\xEF\xBF\xBD", 3);
            outP += 3;
            outLeft -= 3;
            ++inP;
            --inLeft;
            iconv(FIconv, nullptr, nullptr, nullptr, nullptr);
        }
        return QString::fromUtf8(out.constData(), outP - out.constData());
    }

    QChar FTable[256];
    bool FAsciiSafe = false;
    iconv_t FIconv = iconv_t(-1);
};

enum class TMemoFormat { None, DBase, FoxPro };

// Everything an open table holds; TTzDbf::TData is this under the class's own name.
struct TDbfState {
    QByteArray Table;
    QByteArray Memo;
    QString MemoPath;
    TMemoFormat MemoFormat = TMemoFormat::None;
    quint32 MemoBlockSize = 512;
    quint8 Version = 0;
    int RecCount = 0;
    qsizetype HeaderLength = 0;
    qsizetype RecordLength = 0;
    QVector<TTzDbf::TField> Fields;
    QHash<QString, int> Index;
    std::unique_ptr<TDecoder> Decoder;

    const uchar* Record(int recNo) const {
        return reinterpret_cast<const uchar*>(Table.constData()) + HeaderLength +
               qsizetype(recNo - 1) * RecordLength;
    }
};

QByteArray ReadWholeFile(const QString& path, const QString& kind) {
    QFile file(path);
    if (!file.exists())
        throw EDbfError(QStringLiteral("%1 file '%2' not found").arg(kind, path));
    if (!file.open(QIODevice::ReadOnly))
        throw EDbfError(
            QStringLiteral("%1 file '%2' cannot be read: %3").arg(kind, path, file.errorString()));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EDbfError(
            QStringLiteral("%1 file '%2' cannot be read: %3").arg(kind, path, file.errorString()));
    return bytes;
}

[[noreturn]] void BadTable(const QString& path, const QString& why) {
    throw EDbfError(QStringLiteral("Table file '%1' %2").arg(path, why));
}

QString ReplaceSuffix(const QString& path, const QString& suffix) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return (dot > slash ? path.left(dot) : path) + suffix;
}

void ReadHeader(TDbfState& d, const QString& path) {
    const qsizetype size = d.Table.size();
    const auto* b = reinterpret_cast<const uchar*>(d.Table.constData());
    if (size < 32)
        BadTable(path, QStringLiteral("has a truncated header"));
    d.Version = b[0];
    if (d.Version == 0x02)
        BadTable(path, QStringLiteral("is in an unsupported table format (dBase II)"));
    if (d.Version == 0x04 || d.Version == 0x8C)
        BadTable(path, QStringLiteral("is in an unsupported table format (dBase 7)"));
    const int low = d.Version & 0x07;
    if (!IsVisualFoxPro(d.Version) && low != 3 && low != 5)
        BadTable(path, QStringLiteral("is in an unsupported table format (version byte 0x%1)")
                           .arg(d.Version, 2, 16, QLatin1Char('0')));

    d.Decoder = std::make_unique<TDecoder>(CodePageOf(b[29]));
    const quint32 recCount = Le32(b + 4);
    d.HeaderLength = Le16(b + 8);
    const qsizetype storedLength = Le16(b + 10);
    if (d.HeaderLength > size)
        BadTable(path, QStringLiteral("has a truncated header"));
    if (d.HeaderLength < 33)
        BadTable(
            path,
            QStringLiteral("has an inconsistent header (header length %1)").arg(d.HeaderLength));

    qsizetype sum = 1; // the deletion flag
    for (qsizetype at = 32; at + 32 <= d.HeaderLength && b[at] != 0x0D; at += 32) {
        const uchar* f = b + at;
        TTzDbf::TField field;
        field.Name = d.Decoder->Decode(f, qsizetype(strnlen(reinterpret_cast<const char*>(f), 11)))
                         .toLower();
        field.Type = char(f[11]);
        field.Offset = int(sum - 1);
        field.Length = f[16];
        field.Decimals = f[17];
        sum += field.Length;
        d.Index.insert(field.Name, d.Fields.size()); // a repeated name finds its last field
        d.Fields.append(field);
    }
    if (d.Fields.isEmpty())
        BadTable(path, QStringLiteral("has an inconsistent header (no fields)"));
    // Some writers store a record length a byte short of the fields; the fields are right.
    d.RecordLength = qMax(storedLength, sum);
    if (recCount > quint32(INT_MAX) || d.HeaderLength + qint64(recCount) * d.RecordLength > size)
        BadTable(path, QStringLiteral("is truncated: its header counts %1 records of %2 bytes "
                                      "but the file holds %3 bytes")
                           .arg(recCount)
                           .arg(d.RecordLength)
                           .arg(size));
    d.RecCount = int(recCount);
}

void OpenMemo(TDbfState& d, const QString& tablePath) {
    bool hasMemo = false;
    for (const TTzDbf::TField& f : d.Fields)
        hasMemo = hasMemo || f.Type == 'M';
    if (!hasMemo)
        return;
    // FoxPro tables keep memos in .fpt, dBase tables in .dbt; either is found whatever the
    // case of its name, and the other extension is tried when the usual one is absent.
    const QString usual = ReplaceSuffix(tablePath, IsFoxPro(d.Version) ? ".fpt" : ".dbt");
    const QString other = ReplaceSuffix(tablePath, IsFoxPro(d.Version) ? ".dbt" : ".fpt");
    QString path;
    if (FileExists(usual))
        path = ResolvePath(usual);
    else if (FileExists(other))
        path = ResolvePath(other);
    else
        throw EDbfError(QStringLiteral("Memo file '%1' not found").arg(usual));
    d.Memo = ReadWholeFile(path, QStringLiteral("Memo"));
    d.MemoPath = path;
    const auto* m = reinterpret_cast<const uchar*>(d.Memo.constData());
    if (path.endsWith(QLatin1String(".fpt"), Qt::CaseInsensitive)) {
        d.MemoFormat = TMemoFormat::FoxPro;
        if (d.Memo.size() < 8)
            throw EDbfError(QStringLiteral("Memo file '%1' has a truncated header").arg(path));
        d.MemoBlockSize = (quint32(m[6]) << 8) | m[7];
        if (d.MemoBlockSize == 0)
            throw EDbfError(
                QStringLiteral("Memo file '%1' has an inconsistent header (block size 0)")
                    .arg(path));
    } else {
        d.MemoFormat = TMemoFormat::DBase;
        // dBase IV keeps its block size in the header; dBase III blocks are always 512.
        d.MemoBlockSize = 512;
        const bool dBase4 = (d.Version & 0x08) != 0;
        if (dBase4 && d.Memo.size() >= 22 && Le16(m + 20) != 0)
            d.MemoBlockSize = Le16(m + 20);
    }
}

} // namespace

struct TTzDbf::TData : TDbfState {};

TTzDbf::TTzDbf(QObject* parent) : QObject(parent) {}

TTzDbf::~TTzDbf() = default;

void TTzDbf::SetFileName(const QString& fileName) {
    if (fileName == FFileName)
        return;
    Close(); // an open table belongs to its file
    FFileName = fileName;
}

void TTzDbf::Open() {
    if (FData)
        return;
    auto d = std::make_unique<TData>();
    // Tables were named on a system that ignores case; the memo sits beside the real file.
    const QString path = ResolvePath(FFileName);
    d->Table = ReadWholeFile(path, QStringLiteral("Table"));
    ReadHeader(*d, FFileName);
    OpenMemo(*d, path);
    FData = std::move(d);
    FRecNo = FData->RecCount > 0 ? 1 : 0;
    FEof = FData->RecCount == 0;
}

void TTzDbf::Close() {
    FData.reset();
    FRecNo = 0;
    FEof = false;
}

bool TTzDbf::Active() const {
    return FData != nullptr;
}

int TTzDbf::RecCount() const {
    return FData ? FData->RecCount : 0;
}

void TTzDbf::GoTop() {
    if (!FData)
        throw EDbfError(QStringLiteral("Table '%1' is not open").arg(FFileName));
    FRecNo = FData->RecCount > 0 ? 1 : 0;
    FEof = FData->RecCount == 0;
    Moved();
}

void TTzDbf::Go(int recNo) {
    if (!FData)
        throw EDbfError(QStringLiteral("Table '%1' is not open").arg(FFileName));
    if (recNo < 1 || recNo > FData->RecCount)
        throw EDbfError(QStringLiteral("Record %1 is outside table '%2' (1 to %3)")
                            .arg(recNo)
                            .arg(FFileName)
                            .arg(FData->RecCount));
    FRecNo = recNo;
    FEof = false;
    Moved();
}

void TTzDbf::Next() {
    if (!FData)
        throw EDbfError(QStringLiteral("Table '%1' is not open").arg(FFileName));
    if (FRecNo >= FData->RecCount) {
        FEof = true; // nothing moved, so bound controls and handlers are not told
        return;
    }
    ++FRecNo;
    FEof = false;
    Moved();
}

void TTzDbf::Moved() {
    emit RecordMoved();
    emit DataChange();
}

bool TTzDbf::Deleted() const {
    return FData && FRecNo >= 1 && FData->Record(FRecNo)[0] == '*';
}

const QVector<TTzDbf::TField>& TTzDbf::Fields() const {
    static const QVector<TField> None;
    return FData ? FData->Fields : None;
}

bool TTzDbf::HasField(const QString& name) const {
    return FData && (FData->Index.contains(name) || FData->Index.contains(name.toLower()));
}

const TTzDbf::TField& TTzDbf::FieldByName(const QString& name) const {
    if (!FData)
        throw EDbfError(QStringLiteral("Table '%1' is not open").arg(FFileName));
    auto it = FData->Index.constFind(name);
    if (it == FData->Index.constEnd())
        it = FData->Index.constFind(name.toLower());
    if (it == FData->Index.constEnd())
        throw EDbfError(QStringLiteral("Field '%1' not found").arg(name));
    return FData->Fields[*it];
}

namespace {

QString MemoText(const TDbfState& d, const TTzDbf::TField& field, const uchar* raw, int recNo) {
    quint64 block = 0;
    if (field.Length == 4 && IsVisualFoxPro(d.Version)) {
        block = Le32(raw);
    } else {
        int i = 0;
        while (i < field.Length && IsBlank(raw[i]))
            ++i;
        for (; i < field.Length && !IsBlank(raw[i]); ++i) {
            if (raw[i] < '0' || raw[i] > '9' || block > 0xFFFFFFFFu)
                throw EDbfError(QStringLiteral("Memo field '%1' of record %2 holds no block "
                                               "number")
                                    .arg(field.Name)
                                    .arg(recNo));
            block = block * 10 + (raw[i] - '0');
        }
    }
    if (block == 0)
        return {};

    const auto* m = reinterpret_cast<const uchar*>(d.Memo.constData());
    const quint64 size = quint64(d.Memo.size());
    const quint64 start = block * d.MemoBlockSize;
    auto pastEnd = [&]() {
        return EDbfError(QStringLiteral("Memo block %1 of field '%2' in record %3 lies past "
                                        "the end of memo file '%4'")
                             .arg(block)
                             .arg(field.Name)
                             .arg(recNo)
                             .arg(d.MemoPath));
    };
    if (d.MemoFormat == TMemoFormat::FoxPro) {
        if (start + 8 > size)
            throw pastEnd();
        const quint64 length = Be32(m + start + 4);
        if (start + 8 + length > size)
            throw pastEnd();
        return d.Decoder->Decode(m + start + 8, qsizetype(length));
    }
    if (start >= size)
        throw pastEnd();
    // A dBase IV block announces itself and counts its own 8-byte header in its length.
    if (start + 8 <= size && m[start] == 0xFF && m[start + 1] == 0xFF && m[start + 2] == 0x08 &&
        m[start + 3] == 0x00) {
        const quint64 length = Le32(m + start + 4);
        if (length < 8)
            throw EDbfError(QStringLiteral("Memo block %1 of field '%2' in record %3 is damaged "
                                           "in memo file '%4'")
                                .arg(block)
                                .arg(field.Name)
                                .arg(recNo)
                                .arg(d.MemoPath));
        if (start + length > size)
            throw pastEnd();
        return d.Decoder->Decode(m + start + 8, qsizetype(length - 8));
    }
    // A dBase III memo runs to its end mark, or to the end of the file.
    const void* end = memchr(m + start, 0x1A, size - start);
    const quint64 length =
        end ? quint64(static_cast<const uchar*>(end) - (m + start)) : size - start;
    return d.Decoder->Decode(m + start, qsizetype(length));
}

} // namespace

QString TTzDbf::FieldText(const QString& name) const {
    const TField& field = FieldByName(name);
    if (FRecNo < 1)
        return {};
    const uchar* raw = FData->Record(FRecNo) + 1 + field.Offset;
    qsizetype n = field.Length;
    switch (field.Type) {
    case 'C':
        while (n > 0 && IsBlank(raw[n - 1]))
            --n;
        return FData->Decoder->Decode(raw, n);
    case 'L':
        switch (n > 0 ? raw[0] : ' ') {
        case 'T':
        case 't':
        case 'Y':
        case 'y':
            return QStringLiteral("true");
        case 'F':
        case 'f':
        case 'N':
        case 'n':
            return QStringLiteral("false");
        default:
            return {};
        }
    case 'M':
        return MemoText(*FData, field, raw, FRecNo);
    case 'I':
        if (n == 4)
            return QString::number(qint32(Le32(raw)));
        break;
    case 'Y':
        if (n == 8) {
            const qint64 v = qint64(Le32(raw)) | (qint64(Le32(raw + 4)) << 32);
            const qint64 whole = v / 10000;
            const qint64 frac = v % 10000;
            return QStringLiteral("%1%2.%3")
                .arg(v < 0 && whole == 0 ? "-" : "")
                .arg(whole)
                .arg(qAbs(frac), 4, 10, QLatin1Char('0'));
        }
        break;
    default:
        break;
    }
    // Numbers, dates and types we do not interpret: the stored text, trimmed.
    qsizetype from = 0;
    while (from < n && IsBlank(raw[from]))
        ++from;
    while (n > from && IsBlank(raw[n - 1]))
        --n;
    return FData->Decoder->Decode(raw + from, n - from);
}

bool TTzDbf::FieldBool(const QString& name) const {
    const TField& field = FieldByName(name);
    if (FRecNo < 1 || field.Length < 1)
        return false;
    const uchar c = FData->Record(FRecNo)[1 + field.Offset];
    return c == 'T' || c == 't' || c == 'Y' || c == 'y';
}
