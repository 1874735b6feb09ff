// The question table reader on a table and its memo file cut from one input: the first four
// bytes (little-endian) give the table's length, the table follows, the rest is the memo file.
// Opening and reading every field of every record may refuse the files with the platform's
// error, never crash or leak.
#include "errors.h"
#include "fuzzfiles.h"
#include "tzdbf.h"

#include <QtEndian>

namespace {

// Enough records to reach past the first blocks of any memo file; the rest read the same way.
constexpr int MaxRecordsRead = 2000;

void ReadWholeTable(TTzDbf& table) {
    table.Open();
    const int count = table.RecCount();
    for (table.GoTop(); !table.Eof() && table.RecNo() <= MaxRecordsRead; table.Next()) {
        table.Deleted();
        for (const TTzDbf::TField& field : table.Fields()) {
            table.FieldText(field.Name);
            if (field.Type == 'L')
                table.FieldBool(field.Name);
        }
    }
    if (count > 0) {
        table.Go(count);
        table.Go(1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = InputBytes(data, size);
    if (input.size() < 4)
        return 0;
    const qsizetype tableLength =
        qMin<qsizetype>(qFromLittleEndian<quint32>(input.constData()), input.size() - 4);
    const QByteArray memo = input.mid(4 + tableLength);
    const QString folder = ScratchFolder();
    WriteBytes(folder + QStringLiteral("/t.dbf"), input.mid(4, tableLength));
    // Whichever memo file the table's header asks for is there.
    WriteBytes(folder + QStringLiteral("/t.dbt"), memo);
    WriteBytes(folder + QStringLiteral("/t.fpt"), memo);

    TTzDbf table;
    table.SetFileName(folder + QStringLiteral("/t.dbf"));
    try {
        ReadWholeTable(table);
    } catch (const EPlatformError&) {
        // A damaged file is refused with a message: what the reader is for.
    }
    return 0;
}
