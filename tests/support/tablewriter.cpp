/*
 * Turns a table spec into dBase bytes: WriteDbf checks each field, computes widths and the record
 * length, writes the header and one 32-byte descriptor per field, then each record, with character
 * and memo texts passed through EncodeForDriver. Memo texts go through one TMemoBuilder, which
 * appends blocks in the layout of the chosen memo kind and hands back the block number stored in
 * the record. Its Finish result, with the next free block written at its start, becomes the .dbt
 * or .fpt file. WriteIniText reuses the encoder for settings files.
 */
#include "tablewriter.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <stdexcept>

namespace {

// The code pages of the language drivers the fixtures use; kept apart from the reader's
// own list so that a wrong entry there shows up in the tests.
const char* CodePageOf(quint8 driver) {
    switch (driver) {
    case 0x00:
    case 0x01:
        return "CP437";
    case 0x02:
    case 0x37:
        return "CP850";
    case 0x03:
    case 0x57:
        return "CP1252";
    case 0x64:
        return "CP852";
    case 0x65:
    case 0x26:
        return "CP866";
    case 0x66:
        return "CP865";
    case 0xC8:
        return "CP1250";
    case 0xC9:
        return "CP1251";
    case 0xCA:
        return "CP1254";
    case 0xCB:
        return "CP1253";
    case 0x7D:
        return "CP1255";
    case 0x7E:
        return "CP1256";
    case 0x4D:
    case 0x7A:
        return "CP936";
    case 0x4F:
    case 0x78:
        return "CP950";
    case 0x4E:
    case 0x79:
        return "CP949";
    case 0x13:
    case 0x7B:
        return "CP932";
    case 0x50:
    case 0x7C:
        return "CP874";
    default:
        throw std::runtime_error("no code page known for language driver " +
                                 std::to_string(driver));
    }
}

[[noreturn]] void Fail(const QString& what) {
    throw std::runtime_error(what.toStdString());
}

// Little-endian: 0x0341 becomes the bytes 41 03. These helpers overwrite bytes that already exist
// and never grow the array, so callers size it first.
void PutLe16(QByteArray& b, qsizetype at, quint32 v) {
    b[at] = char(v & 0xFF);
    b[at + 1] = char((v >> 8) & 0xFF);
}
void PutLe32(QByteArray& b, qsizetype at, quint32 v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}
// Big-endian, the byte order the FoxPro memo layout uses for its numbers.
void PutBe32(QByteArray& b, qsizetype at, quint32 v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * (3 - i))) & 0xFF);
}

// Any existing file is truncated; a short write counts as failure and throws.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        Fail("cannot write " + path);
}

// Builds the memo file block by block; Add returns the block number the table stores.
class TMemoBuilder {
public:
    // DBase3 ignores blockSize and always uses 512. Sizes are checked only when a memo is made:
    // DBase4 accepts 32 to 65535, FoxPro 1 to 65535, since both store the size in 16 bits.
    TMemoBuilder(TMemoKind kind, int blockSize, const QString& tableName)
        : FKind(kind), FBlockSize(kind == TMemoKind::DBase3 ? 512 : blockSize) {
        if (kind != TMemoKind::None &&
            (FBlockSize <= 0 || (kind == TMemoKind::FoxPro && FBlockSize > 0xFFFF) ||
             (kind == TMemoKind::DBase4 && (FBlockSize > 0xFFFF || FBlockSize < 32))))
            Fail(QStringLiteral("bad memo block size %1").arg(FBlockSize));
        // The header takes the first 512 bytes, so the first text lands at block 512 / blockSize,
        // e.g. 1 for 512 and 8 for 64.
        FFile = QByteArray(512, '\0');
        if (kind == TMemoKind::DBase4) {
            // The name is cut to 8 characters; a shorter one leaves the remaining bytes zero.
            FFile.replace(8, qMin<qsizetype>(8, tableName.size()), tableName.left(8).toLatin1());
            PutLe16(FFile, 20, quint32(FBlockSize));
        } else if (kind == TMemoKind::FoxPro) {
            FFile[6] = char((FBlockSize >> 8) & 0xFF);
            FFile[7] = char(FBlockSize & 0xFF);
        }
        // Needed when the block size exceeds 512, so that the first text starts on a block
        // boundary.
        Pad();
    }

    // The block is computed before appending; because every append is padded, the size stays a
    // multiple of the block size. E.g. DBase3 with the 512-byte header: "abc" gets block 1, the
    // file grows to 517 and is padded to 1024, so the next text gets block 2.
    quint32 Add(const QByteArray& text) {
        const quint32 block = quint32(FFile.size() / FBlockSize);
        switch (FKind) {
        case TMemoKind::DBase3:
            FFile += text + "\x1A\x1A";
            break;
        case TMemoKind::DBase4: {
            QByteArray head(8, '\0');
            head[0] = head[1] = char(0xFF);
            head[2] = 0x08;
            PutLe32(head, 4, quint32(text.size() + 8)); // counts its own header
            FFile += head + text;
            break;
        }
        case TMemoKind::FoxPro: {
            QByteArray head(8, '\0');
            PutBe32(head, 0, 1); // text
            PutBe32(head, 4, quint32(text.size()));
            FFile += head + text;
            break;
        }
        case TMemoKind::None:
            break;
        }
        Pad();
        return block;
    }

    // Writes the next free block into the first four bytes, big-endian for FoxPro and
    // little-endian otherwise; after two short DBase3 texts the file is 1536 bytes and 3 is
    // written.
    QByteArray Finish() {
        const quint32 next = quint32(FFile.size() / FBlockSize);
        if (FKind == TMemoKind::FoxPro)
            PutBe32(FFile, 0, next);
        else
            PutLe32(FFile, 0, next);
        return FFile;
    }

private:
    // Appends zero bytes up to the next multiple of the block size; a size already on a boundary
    // is left alone.
    void Pad() {
        const qsizetype rest = FFile.size() % FBlockSize;
        if (rest)
            FFile.append(FBlockSize - rest, '\0');
    }

    TMemoKind FKind;
    int FBlockSize;
    QByteArray FFile;
};

// Longer values are cut to `length`; shorter ones are space-padded, on the left when right
// aligned: "42" in 5 becomes "   42", "AB" in 4 becomes "AB  ".
QByteArray Fit(const QByteArray& bytes, int length, bool rightAligned) {
    if (bytes.size() >= length)
        return bytes.left(length);
    const QByteArray pad(length - bytes.size(), ' ');
    return rightAligned ? pad + bytes : bytes + pad;
}

} // namespace

// Converts the UTF-8 form of the text with iconv; throws for an unknown driver or a converter
// iconv cannot open. The output buffer starts at twice the input length plus 8 bytes and is cut to
// what was written.
QByteArray EncodeForDriver(const QString& text, quint8 languageDriver) {
    const char* codePage = CodePageOf(languageDriver);
    iconv_t cd = iconv_open(codePage, "UTF-8");
    if (cd == iconv_t(-1))
        throw std::runtime_error(std::string("no converter to ") + codePage);
    const QByteArray in = text.toUtf8();
    QByteArray out(in.size() * 2 + 8, Qt::Uninitialized);
    char* inP = const_cast<char*>(in.constData());
    size_t inLeft = size_t(in.size());
    char* outP = out.data();
    size_t outLeft = size_t(out.size());
    while (inLeft > 0) {
        if (iconv(cd, &inP, &inLeft, &outP, &outLeft) != size_t(-1))
            break;
        // Only an invalid or incomplete sequence is replaced; any other error, such as a full
        // output buffer, closes the converter and throws.
        if (errno != EILSEQ && errno != EINVAL) {
            iconv_close(cd);
            throw std::runtime_error("text too long to encode");
        }
        // A character the code page lacks becomes '?', as the old programs wrote it.
        int skip = 1;
        // Skips the lead byte and its continuation bytes (10xxxxxx), so a whole character becomes
        // one '?': a three-byte character advances inP by 3.
        while (skip < int(inLeft) && (uchar(inP[skip]) & 0xC0) == 0x80)
            ++skip;
        *outP++ = '?';
        --outLeft;
        inP += skip;
        inLeft -= size_t(skip);
    }
    // A final call with no input flushes any pending shift state into the output.
    iconv(cd, nullptr, nullptr, &outP, &outLeft);
    iconv_close(cd);
    out.truncate(outP - out.constData());
    return out;
}

// Throws before anything is written when there are no fields, a field is bad, memo fields lack a
// memo kind, a memo block size is out of range or a record has the wrong number of values.
void WriteDbf(const QString& path, const TDbfTableSpec& spec) {
    const QList<TDbfFieldDef>& fields = spec.Fields;
    if (fields.isEmpty())
        Fail("a table needs fields: " + path);

    QList<int> lengths;
    // Starts at 1 for the deletion flag that opens each record.
    int recordLength = 1;
    bool hasMemo = false;
    for (const TDbfFieldDef& f : fields) {
        int length = f.Length;
        switch (f.Type) {
        // M, L and D get fixed widths whatever Length says; C and N keep Length, which must lie in
        // 1 to 255.
        case 'M':
            length = 10;
            hasMemo = true;
            break;
        case 'L':
            length = 1;
            break;
        case 'D':
            length = 8;
            break;
        case 'C':
        case 'N':
            break;
        default:
            Fail(QStringLiteral("unsupported field type %1").arg(QChar(f.Type)));
        }
        if (length < 1 || length > 255 || f.Name.isEmpty() || f.Name.size() > 10)
            Fail("bad field definition " + f.Name);
        lengths.append(length);
        recordLength += length;
    }
    if (hasMemo && spec.Memo == TMemoKind::None)
        Fail("a table with memo fields needs a memo kind: " + path);
    // Memo defaults to DBase3, so a table without memo fields still gets a memo file unless Memo
    // is set to None.
    const bool withMemo = hasMemo || spec.Memo != TMemoKind::None;

    quint8 version = 0x03;
    switch (withMemo ? spec.Memo : TMemoKind::None) {
    case TMemoKind::None:
        version = 0x03;
        break;
    case TMemoKind::DBase3:
        version = 0x83;
        break;
    case TMemoKind::DBase4:
        version = 0x8B;
        break;
    case TMemoKind::FoxPro:
        version = 0xF5;
        break;
    }

    const QFileInfo info(path);
    // The builder is made even without a memo; the DBase4 header name is the file name without
    // extension, in upper case.
    TMemoBuilder memo(spec.Memo, spec.MemoBlockSize, info.completeBaseName().toUpper());

    // Header, one descriptor per field and the 0x0D terminator: 25 fields give 32 + 800 + 1 = 833
    // bytes.
    const int headerLength = 32 + 32 * int(fields.size()) + 1;
    QByteArray dbf(headerLength, '\0');
    const QDate today = QDate::currentDate();
    dbf[0] = char(version);
    // The date is stored with the year counted from 1900: 2024 becomes 124.
    dbf[1] = char(today.year() - 1900);
    dbf[2] = char(today.month());
    dbf[3] = char(today.day());
    PutLe32(dbf, 4, quint32(spec.Records.size()));
    PutLe16(dbf, 8, quint32(headerLength));
    PutLe16(dbf, 10, quint32(recordLength));
    dbf[29] = char(spec.LanguageDriver);
    // Field offsets start at 1, after the deletion flag.
    int offset = 1;
    for (int i = 0; i < fields.size(); ++i) {
        const qsizetype at = 32 + 32 * i;
        const QByteArray name = fields[i].Name.toUpper().toLatin1();
        dbf.replace(at, name.size(), name);
        dbf[at + 11] = fields[i].Type;
        if (spec.Memo == TMemoKind::FoxPro)
            PutLe32(dbf, at + 12, quint32(offset)); // FoxPro keeps each field's place
        dbf[at + 16] = char(lengths[i]);
        // Decimals are stored only for N fields; every other type gets 0.
        dbf[at + 17] = char(fields[i].Type == 'N' ? fields[i].Decimals : 0);
        offset += lengths[i];
    }
    dbf[headerLength - 1] = 0x0D;

    for (const TDbfRecord& r : spec.Records) {
        if (r.Values.size() != fields.size())
            Fail(QStringLiteral("a record of %1 holds %2 values for %3 fields")
                     .arg(path)
                     .arg(r.Values.size())
                     .arg(fields.size()));
        // A deleted record starts with '*', any other with a space.
        QByteArray rec(1, r.Deleted ? '*' : ' ');
        for (int i = 0; i < fields.size(); ++i) {
            const QString& v = r.Values[i];
            switch (fields[i].Type) {
            case 'C':
                rec += Fit(EncodeForDriver(v, spec.LanguageDriver), lengths[i], false);
                break;
            case 'N':
                rec += Fit(v.toLatin1(), lengths[i], true);
                break;
            case 'L':
                // Only the first character is kept; an empty value is stored as '?'.
                rec += v.isEmpty() ? QByteArray("?") : v.left(1).toLatin1();
                break;
            case 'D':
                rec += Fit(v.toLatin1(), 8, false);
                break;
            case 'M':
                // An empty memo stores ten spaces and adds no block; otherwise the block number is
                // stored right aligned in 10 bytes.
                rec +=
                    v.isEmpty()
                        ? QByteArray(10, ' ')
                        : Fit(QByteArray::number(memo.Add(EncodeForDriver(v, spec.LanguageDriver))),
                              10, true);
                break;
            }
        }
        dbf += rec;
    }
    // 0x1A closes the record data.
    dbf += '\x1A';

    WriteFile(path, dbf);
    if (withMemo) {
        // The memo file's extension takes the case of the table's.
        QString ext = spec.Memo == TMemoKind::FoxPro ? "fpt" : "dbt";
        // An empty suffix counts as lower case, so a table without extension gets "dbt" or "fpt".
        if (info.suffix() == info.suffix().toUpper() && !info.suffix().isEmpty())
            ext = ext.toUpper();
        // completeBaseName keeps inner dots: "a.b.DBF" gives "a.b.DBT" beside it.
        WriteFile(info.path() + '/' + info.completeBaseName() + '.' + ext, memo.Finish());
    }
}

void WriteIniText(const QString& path, const QString& text) {
    QString crlf = text;
    // CRLF is folded to LF first so that an existing CRLF does not become CR CR LF.
    crlf.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    crlf.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    // Driver 0x03 maps to CP1252 in CodePageOf.
    WriteFile(path, EncodeForDriver(crlf, 0x03));
}
