#include "tzdbf.h"

#include "errors.h"
#include "files.h"
#include "paths.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMetaMethod>
#include <cerrno>
#include <climits>
#include <cstring>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
// The hash that tells a piece of a file read before from the same piece read again.
#define XXH_INLINE_ALL
#include <xxhash.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

// Most texts are plain ASCII, which needs no table: widens the leading ASCII bytes of p as
// they are, sixteen at a time where the processor allows, and gives how many it widened.
qsizetype WidenAscii(const uchar* p, qsizetype n, char16_t* out) {
    qsizetype i = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        if (_mm_movemask_epi8(bytes) != 0)
            break;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(bytes, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(bytes, zero));
    }
#endif
    for (; i < n && p[i] < 0x80; ++i)
        out[i] = p[i];
    return i;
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
                FTable[b] = char16_t(b); // no converter at all: Latin-1 rather than nothing
        FAsciiSafe = true;
        for (int b = 0; b < 128; ++b)
            FAsciiSafe = FAsciiSafe && FTable[b] == b;
    }
    ~TDecoder() {
        if (FIconv != iconv_t(-1))
            iconv_close(FIconv);
    }
    TDecoder(const TDecoder&) = delete;
    TDecoder& operator=(const TDecoder&) = delete;

    QString Decode(const uchar* p, qsizetype n) const {
        QString text;
        Decode(p, n, text);
        return text;
    }

    // Decodes into `text`, whose memory is reused when it holds enough and is not shared.
    void Decode(const uchar* p, qsizetype n, QString& text) const {
        if (FIconv != iconv_t(-1)) {
            text = DecodeMultiByte(p, n);
            return;
        }
        text.resize(n);
        char16_t* out = reinterpret_cast<char16_t*>(text.data());
        const qsizetype done = FAsciiSafe ? WidenAscii(p, n, out) : 0;
        for (qsizetype i = done; i < n; ++i)
            out[i] = FTable[p[i]];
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
            FTable[b] = s.size() == 1 ? s[0].unicode() : char16_t(b);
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

    char16_t FTable[256];
    bool FAsciiSafe = false;
    iconv_t FIconv = iconv_t(-1);
};

// A file read through a window of it: a move or a memo reads the bytes it needs, and a walk
// in file order is served from one read of WindowSize bytes after another, so memory stays
// the same whatever the file's size (but for a hash of 8 bytes per piece read). A read that jumps
// elsewhere (a question drawn at random) reads JumpSize bytes, enough for a record or for the
// memos of one record. Another program may rewrite the file while it is open: every read from
// the file checks its size and modification time against those seen at Open and reports a
// changed file instead of mixing old and new bytes. A rewrite that put the old modification
// time back still moves the change time, but so do a chmod, a chown, a link made or removed and
// an access time put back, none of which changes a byte: when only the change time moved, the
// file counts as unchanged while its path still leads to it and every piece read so far reads
// the same again, and its new change time is then taken as the one to compare with.
class TFileWindow {
public:
    static constexpr qint64 WindowSize = 256 * 1024;
    static constexpr qint64 JumpSize = 8 * 1024;
    // Reads cover whole pieces of this size (but the header's), each remembered by its hash.
    static constexpr qint64 PieceSize = 4096;

    TFileWindow() = default;
    TFileWindow(const TFileWindow&) = delete;
    TFileWindow& operator=(const TFileWindow&) = delete;
    ~TFileWindow() {
        if (FFd >= 0)
            ::close(FFd);
    }

    // `kind` names the file in errors: "Table" or "Memo".
    void Open(const QString& path, const QString& kind) {
        FPath = path;
        FKind = kind;
        if (!QFile::exists(path))
            throw EDbfError(QStringLiteral("%1 file '%2' not found").arg(kind, path));
        // A named pipe would hold the open for ever, a device never end: both are refused.
        QString reason;
        FFd = OpenUserFile(path, reason);
        if (FFd < 0)
            throw EDbfError(
                QStringLiteral("%1 file '%2' cannot be read: %3").arg(kind, path, reason));
        const struct stat st = Stat();
        FSize = st.st_size;
        FModified = st.st_mtim;
        FChanged = st.st_ctim;
        FDevice = st.st_dev;
        FInode = st.st_ino;
    }

    const QString& Path() const { return FPath; }
    qint64 Size() const { return FSize; }

    // The bytes [at, at + n) of the file, which the caller has checked against Size(); they
    // stay valid until the next call.
    const uchar* Bytes(qint64 at, qint64 n) {
        Q_ASSERT(at >= 0 && n >= 0 && at + n <= FSize);
        if (at < FStart || at + n > FStart + FLength)
            Fill(at, qMax(n, ReadAhead(at)));
        return FBuffer.data() + (at - FStart);
    }

    // The first n bytes alone, for the header: opening reads nothing more.
    const uchar* Header(qint64 n) {
        Q_ASSERT(n <= FSize);
        if (FStart != 0 || FLength < n)
            Fill(0, n, true);
        return FBuffer.data();
    }

    // Where the first `mark` at or after `from` lies; Size() when there is none.
    qint64 Find(qint64 from, uchar mark) {
        while (from < FSize) {
            if (from < FStart || from >= FStart + FLength)
                Fill(from, ReadAhead(from));
            const uchar* p = FBuffer.data() + (from - FStart);
            const qint64 n = FStart + FLength - from;
            if (const void* hit = memchr(p, mark, size_t(n)))
                return from + (static_cast<const uchar*>(hit) - p);
            from += n;
        }
        return FSize;
    }

private:
    // A read that carries on from the window, or starts shortly after it or a step before
    // it (the first memo of a record whose last one was read first), is part of a walk in
    // file order.
    qint64 ReadAhead(qint64 at) const {
        const bool walking =
            FLength > 0 && at >= FStart - JumpSize && at <= FStart + FLength + JumpSize;
        return walking ? WindowSize : JumpSize;
    }

    // Reads [at, at + n) widened to whole pieces, or exactly, for the header.
    void Fill(qint64 at, qint64 n, bool exact = false) {
        if (FGone)
            Changed();
        const qint64 start = exact ? at : at / PieceSize * PieceSize;
        const qint64 end = exact ? qMin(at + n, FSize)
                                 : qMin(FSize, (at + n + PieceSize - 1) / PieceSize * PieceSize);
        const qint64 length = end - start;
        if (qint64(FBuffer.size()) < length)
            FBuffer.resize(size_t(length));
        FStart = start;
        FLength = 0; // a failed read leaves nothing behind to be served
        ReadAt(FBuffer.data(), start, length);
        const struct stat st = Stat();
        if (st.st_size != FSize || !SameTime(st.st_mtim, FModified))
            Changed();
        const bool settled = SameTime(st.st_ctim, FChanged);
        Remember(FBuffer.data(), start, length, !settled);
        if (!settled)
            Settle(st.st_ctim);
        FLength = length;
    }

    void ReadAt(uchar* into, qint64 at, qint64 length) {
        qint64 done = 0;
        while (done < length) {
            const ssize_t got = pread(FFd, into + done, size_t(length - done), at + done);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                CannotRead(errno);
            if (got == 0)
                Changed(); // the file has become shorter
            done += got;
        }
    }

    struct stat Stat() const {
        struct stat st;
        if (fstat(FFd, &st) != 0)
            CannotRead(errno);
        return st;
    }

    static quint64 Hash(const uchar* p, qint64 n) {
        return XXH3_64bits(p, size_t(n)) | 1; // 0 stands for a piece never read
    }

    // Notes the hash of each whole piece of [start, start + length) not yet known, and of the
    // header when it ends inside a piece; with `compare`, a piece or header known before that
    // now reads otherwise is a change.
    void Remember(const uchar* bytes, qint64 start, qint64 length, bool compare) {
        const qint64 end = start + length;
        if (FHashes.empty())
            FHashes.assign(size_t((FSize + PieceSize - 1) / PieceSize), 0);
        for (qint64 p = start; p < end; p += PieceSize) {
            const qint64 n = qMin(PieceSize, FSize - p);
            if (p + n > end)
                break; // a header's last piece, partly read
            quint64& known = FHashes[size_t(p / PieceSize)];
            if (known == 0)
                known = Hash(bytes + (p - start), n);
            else if (compare && known != Hash(bytes + (p - start), n))
                Changed();
        }
        if (start == 0 && compare && FHeadLength > 0 && FHeadLength <= length &&
            Hash(bytes, FHeadLength) != FHeadHash)
            Changed();
        if (start == 0 && length > FHeadLength && end % PieceSize != 0 && end != FSize) {
            FHeadLength = length;
            FHeadHash = Hash(bytes, length);
        }
    }

    // Only the change time moved since `changed`: the file is the same while its path still
    // names it and every piece read reads as before. A path that names another file, or none,
    // is a change: the test's file was replaced or taken away. Should the change time move
    // again meanwhile, all is looked at again.
    void Settle(timespec changed) {
        for (int tries = 0; tries < 3; ++tries) {
            struct stat named;
            if (::stat(QFile::encodeName(FPath).constData(), &named) != 0 ||
                named.st_dev != FDevice || named.st_ino != FInode)
                Changed();
            Recheck();
            const struct stat st = Stat();
            if (st.st_size != FSize || !SameTime(st.st_mtim, FModified))
                Changed();
            if (SameTime(st.st_ctim, changed)) {
                FChanged = changed;
                return;
            }
            changed = st.st_ctim;
        }
        Changed();
    }

    // Reads every piece read so far once more, in runs of up to a window, against its hash.
    void Recheck() {
        std::vector<uchar> scratch(size_t(qMax(WindowSize, FHeadLength)));
        if (FHeadLength > 0) {
            ReadAt(scratch.data(), 0, FHeadLength);
            if (Hash(scratch.data(), FHeadLength) != FHeadHash)
                Changed();
        }
        const qint64 count = qint64(FHashes.size());
        const qint64 perRun = WindowSize / PieceSize;
        for (qint64 first = 0; first < count;) {
            if (FHashes[size_t(first)] == 0) {
                ++first;
                continue;
            }
            qint64 last = first;
            while (last + 1 < count && last + 1 - first < perRun && FHashes[size_t(last + 1)] != 0)
                ++last;
            const qint64 from = first * PieceSize;
            const qint64 to = qMin(FSize, (last + 1) * PieceSize);
            ReadAt(scratch.data(), from, to - from);
            for (qint64 k = first; k <= last; ++k) {
                const qint64 at = k * PieceSize;
                if (Hash(scratch.data() + (at - from), qMin(PieceSize, to - at)) !=
                    FHashes[size_t(k)])
                    Changed();
            }
            first = last + 1;
        }
    }

    static bool SameTime(const timespec& a, const timespec& b) {
        return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
    }

    [[noreturn]] void CannotRead(int error) const {
        throw EDbfError(QStringLiteral("%1 file '%2' cannot be read: %3")
                            .arg(FKind, FPath, QString::fromLocal8Bit(strerror(error))));
    }
    // Once seen, a change holds for every later read: the bytes held may no longer be the file's.
    [[noreturn]] void Changed() {
        FGone = true;
        throw EDbfError(QStringLiteral("%1 file '%2' changed while it was open").arg(FKind, FPath));
    }

    int FFd = -1;
    QString FPath;
    QString FKind;
    qint64 FSize = 0;
    timespec FModified{}, FChanged{};
    dev_t FDevice = 0;
    ino_t FInode = 0;
    bool FGone = false;
    std::vector<uchar> FBuffer;
    qint64 FStart = 0;
    qint64 FLength = 0;
    // The hash of each piece read, by piece number (0 for one never read), and of the header
    // read alone.
    std::vector<quint64> FHashes;
    qint64 FHeadLength = 0;
    quint64 FHeadHash = 0;
};

enum class TMemoFormat { None, DBase, FoxPro };

// Everything an open table holds; TTzDbf::TData is this under the class's own name.
// Where the text of a memo field lies in the memo file; a negative length for a field that
// names no block. Reads what it needs to find the end.
struct TMemoSpan {
    qint64 Start = 0;
    qint64 Length = -1;
};

struct TDbfState {
    TFileWindow Table;
    TFileWindow Memo;
    TMemoFormat MemoFormat = TMemoFormat::None;
    quint32 MemoBlockSize = 512;
    quint8 Version = 0;
    int RecCount = 0;
    qsizetype HeaderLength = 0;
    qsizetype RecordLength = 0;
    QVector<TTzDbf::TField> Fields;
    QHash<QString, int> Index;
    std::unique_ptr<TDecoder> Decoder;
    // The record last read, which stays in the table's window until the next move reads.
    int LoadedRecNo = 0;
    const uchar* Loaded = nullptr;
    // Where the memos of record SpansRecNo lie, by field number, once a move has read them.
    int SpansRecNo = 0;
    std::vector<TMemoSpan> Spans;
    // The memo fields read since the table was opened: those a move reads ahead.
    std::vector<bool> MemoRead;

    const uchar* Record(int recNo) {
        if (recNo != LoadedRecNo) {
            LoadedRecNo = 0; // a failed read leaves no record behind
            Loaded = Table.Bytes(HeaderLength + qint64(recNo - 1) * RecordLength, RecordLength);
            LoadedRecNo = recNo;
        }
        return Loaded;
    }
};

[[noreturn]] void BadTable(const QString& path, const QString& why) {
    throw EDbfError(QStringLiteral("Table file '%1' %2").arg(path, why));
}

QString ReplaceSuffix(const QString& path, const QString& suffix) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return (dot > slash ? path.left(dot) : path) + suffix;
}

// Reads the header and the field list, and checks the records they announce against the
// file's size; the records themselves are read when a move needs them.
void ReadHeader(TDbfState& d, const QString& path) {
    const qint64 size = d.Table.Size();
    if (size < 32)
        BadTable(path, QStringLiteral("has a truncated header"));
    const uchar* b = d.Table.Header(32);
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

    b = d.Table.Header(d.HeaderLength);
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
    // Whatever is there under the name is taken, so that a pipe or a folder in the memo
    // file's place is reported as what it is rather than as missing.
    const QString usualPath = ResolvePath(usual);
    const QString otherPath = ResolvePath(other);
    QString path;
    if (QFileInfo::exists(usualPath))
        path = usualPath;
    else if (QFileInfo::exists(otherPath))
        path = otherPath;
    else
        throw EDbfError(QStringLiteral("Memo file '%1' not found").arg(usual));
    d.Memo.Open(path, QStringLiteral("Memo"));
    const qint64 size = d.Memo.Size();
    if (path.endsWith(QLatin1String(".fpt"), Qt::CaseInsensitive)) {
        d.MemoFormat = TMemoFormat::FoxPro;
        if (size < 8)
            throw EDbfError(QStringLiteral("Memo file '%1' has a truncated header").arg(path));
        const uchar* m = d.Memo.Header(8);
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
        if (dBase4 && size >= 22) {
            const uchar* m = d.Memo.Header(22);
            if (Le16(m + 20) != 0)
                d.MemoBlockSize = Le16(m + 20);
        }
    }
}

TMemoSpan LocateMemo(TDbfState& d, const TTzDbf::TField& field, const uchar* raw, int recNo) {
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

    TFileWindow& memo = d.Memo;
    const quint64 size = quint64(memo.Size());
    const quint64 start = block * d.MemoBlockSize;
    auto memoError = [&](const QString& what) {
        return EDbfError(
            QStringLiteral("Memo block %1 of field '%2' in record %3 %4 memo file '%5'")
                .arg(QString::number(block), field.Name, QString::number(recNo), what,
                     memo.Path()));
    };
    auto pastEnd = [&]() { return memoError(QStringLiteral("lies past the end of")); };
    if (d.MemoFormat == TMemoFormat::FoxPro) {
        if (start + 8 > size)
            throw pastEnd();
        const quint64 length = Be32(memo.Bytes(qint64(start), 8) + 4);
        if (start + 8 + length > size)
            throw pastEnd();
        return {qint64(start + 8), qint64(length)};
    }
    if (start >= size)
        throw pastEnd();
    // A dBase IV block announces itself and counts its own 8-byte header in its length.
    if (start + 8 <= size) {
        const uchar* m = memo.Bytes(qint64(start), 8);
        if (m[0] == 0xFF && m[1] == 0xFF && m[2] == 0x08 && m[3] == 0x00) {
            const quint64 length = Le32(m + 4);
            if (length < 8)
                throw memoError(QStringLiteral("is damaged in"));
            if (start + length > size)
                throw pastEnd();
            return {qint64(start + 8), qint64(length - 8)};
        }
    }
    // A dBase III memo runs to its end mark, or to the end of the file.
    return {qint64(start), memo.Find(qint64(start), 0x1A) - qint64(start)};
}

void MemoText(TDbfState& d, const TTzDbf::TField& field, const uchar* raw, int recNo,
              QString& text) {
    const qsizetype index = &field - d.Fields.constData();
    if (d.MemoRead.empty())
        d.MemoRead.assign(d.Fields.size(), false);
    d.MemoRead[index] = true;
    const TMemoSpan span =
        d.SpansRecNo == recNo ? d.Spans[index] : LocateMemo(d, field, raw, recNo);
    if (span.Length < 0) {
        text.resize(0);
        return;
    }
    d.Decoder->Decode(d.Memo.Bytes(span.Start, span.Length), span.Length, text);
}

// Reads the memos of a record from the memo file as reading its fields would, without
// converting them: what cannot be read fails here. Only the memos read since the table was
// opened (every one before the first read): those are what the bound controls read on every
// move. The spans found are kept, so the reads of the fields that follow do not look for them
// again.
void ReadMemos(TDbfState& d, const uchar* record, int recNo) {
    d.SpansRecNo = 0;
    d.Spans.assign(d.Fields.size(), TMemoSpan{});
    qint64 first = LLONG_MAX, end = 0;
    for (qsizetype i = 0; i < d.Fields.size(); ++i) {
        const TTzDbf::TField& field = d.Fields.at(i);
        if (field.Type == 'M' && (d.MemoRead.empty() || d.MemoRead[i])) {
            const TMemoSpan span = LocateMemo(d, field, record + 1 + field.Offset, recNo);
            if (span.Length > 0) {
                first = qMin(first, span.Start);
                end = qMax(end, span.Start + span.Length);
            }
            d.Spans[i] = span;
        }
    }
    // The record's memos in one piece where they lie close together, so that the fields read
    // next, in whatever order, find them in the window and a walk keeps reading ahead.
    if (end > first && end - first <= TFileWindow::WindowSize) {
        d.Memo.Bytes(first, end - first);
    } else {
        for (const TMemoSpan& span : d.Spans)
            if (span.Length > 0)
                d.Memo.Bytes(span.Start, span.Length);
    }
    d.SpansRecNo = recNo;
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
    d->Table.Open(path, QStringLiteral("Table"));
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

void TTzDbf::CheckOpen() const {
    if (!FData)
        throw EDbfError(QStringLiteral("Table '%1' is not open").arg(FFileName));
}

void TTzDbf::MoveTo(int recNo) {
    // The record is read before anything moves, so a file that can no longer be read
    // leaves the table where it stood and nobody is told of a move. Bound controls read
    // every field on the move, so their memos are read first as well.
    if (recNo >= 1) {
        const uchar* record = FData->Record(recNo);
        static const QMetaMethod Moved = QMetaMethod::fromSignal(&TTzDbf::RecordMoved);
        if (FData->MemoFormat != TMemoFormat::None && isSignalConnected(Moved))
            ReadMemos(*FData, record, recNo);
    }
    FRecNo = recNo;
    FEof = recNo == 0;
    emit RecordMoved();
    emit DataChange();
}

void TTzDbf::GoTop() {
    CheckOpen();
    MoveTo(FData->RecCount > 0 ? 1 : 0);
}

void TTzDbf::Go(int recNo) {
    CheckOpen();
    if (recNo < 1 || recNo > FData->RecCount)
        throw EDbfError(QStringLiteral("Record %1 is outside table '%2' (1 to %3)")
                            .arg(recNo)
                            .arg(FFileName)
                            .arg(FData->RecCount));
    MoveTo(recNo);
}

void TTzDbf::Next() {
    CheckOpen();
    if (FRecNo >= FData->RecCount) {
        FEof = true; // nothing moved, so bound controls and handlers are not told
        return;
    }
    MoveTo(FRecNo + 1);
}

bool TTzDbf::Deleted() const {
    return FData && FRecNo >= 1 && FData->Record(FRecNo)[0] == '*';
}

const QVector<TTzDbf::TField>& TTzDbf::Fields() const {
    static const QVector<TField> None;
    return FData ? FData->Fields : None;
}

int TTzDbf::FieldIndex(const QString& name) const {
    if (!FData)
        return -1;
    auto it = FData->Index.constFind(name);
    if (it == FData->Index.constEnd())
        it = FData->Index.constFind(name.toLower());
    return it == FData->Index.constEnd() ? -1 : *it;
}

bool TTzDbf::HasField(const QString& name) const {
    return FieldIndex(name) >= 0;
}

int TTzDbf::IndexOf(const QString& name) const {
    CheckOpen();
    const int index = FieldIndex(name);
    if (index < 0)
        throw EDbfError(QStringLiteral("Field '%1' not found").arg(name));
    return index;
}

const TTzDbf::TField& TTzDbf::FieldAt(int index) const {
    CheckOpen();
    if (index < 0 || index >= FData->Fields.size())
        throw EDbfError(
            QStringLiteral("Field number %1 not found in table '%2'").arg(index).arg(FFileName));
    return FData->Fields.at(index);
}

QString TTzDbf::FieldText(const QString& name) const {
    return FieldText(IndexOf(name));
}

bool TTzDbf::FieldBool(const QString& name) const {
    return FieldBool(IndexOf(name));
}

QString TTzDbf::FieldText(int index) const {
    QString text;
    FieldText(index, text);
    return text;
}

void TTzDbf::FieldText(int index, QString& text) const {
    const TField& field = FieldAt(index);
    if (FRecNo < 1) {
        text.resize(0);
        return;
    }
    const uchar* raw = FData->Record(FRecNo) + 1 + field.Offset;
    qsizetype n = field.Length;
    switch (field.Type) {
    case 'C':
        while (n > 0 && IsBlank(raw[n - 1]))
            --n;
        FData->Decoder->Decode(raw, n, text);
        return;
    case 'L':
        switch (n > 0 ? raw[0] : ' ') {
        case 'T':
        case 't':
        case 'Y':
        case 'y':
            text = QStringLiteral("true");
            return;
        case 'F':
        case 'f':
        case 'N':
        case 'n':
            text = QStringLiteral("false");
            return;
        default:
            text.resize(0);
            return;
        }
    case 'M':
        MemoText(*FData, field, raw, FRecNo, text);
        return;
    case 'I':
        if (n == 4) {
            text = QString::number(qint32(Le32(raw)));
            return;
        }
        break;
    case 'Y':
        if (n == 8) {
            const qint64 v = qint64(Le32(raw)) | (qint64(Le32(raw + 4)) << 32);
            const qint64 whole = v / 10000;
            const qint64 frac = v % 10000;
            text = QStringLiteral("%1%2.%3")
                       .arg(v < 0 && whole == 0 ? "-" : "")
                       .arg(whole)
                       .arg(qAbs(frac), 4, 10, QLatin1Char('0'));
            return;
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
    FData->Decoder->Decode(raw + from, n - from, text);
}

bool TTzDbf::FieldBool(int index) const {
    const TField& field = FieldAt(index);
    if (FRecNo < 1 || field.Length < 1)
        return false;
    const uchar c = FData->Record(FRecNo)[1 + field.Offset];
    return c == 'T' || c == 't' || c == 'Y' || c == 'y';
}
