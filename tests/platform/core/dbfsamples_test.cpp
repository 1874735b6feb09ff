#include "errors.h"
#include "tzdbf.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <gtest/gtest.h>

// Tables written by other programs, beside each its expected content (X.spec.json). They
// live outside the project and are read where they are; the tests skip without them.

namespace {

const QString SamplesDir = QStringLiteral(DBF_SAMPLES_DIR);

// Where our reading differs from the expected one on purpose, for a code-page reason: the
// named field's texts are compared only where they are plain ASCII, and the field names,
// decoded in the same code page, are not compared.
struct TKnownException {
    const char* File; // relative to the samples folder
    const char* Field;
    const char* Why;
};

const TKnownException KnownExceptions[] = {
    {"dbase-rs/cp850.dbf", "TEXT",
     "marked 0x03 (Windows-1252) while the data is code page 850: we follow the mark"},
    {"infused-dbf/dbase_03_cyrillic.dbf", "ШАР",
     "UTF-8 data under mark 0xF0, which names no code page: we read it as code page 437"},
    {"infused-dbf/mazovia.dbf", "A2",
     "Mazovia (0x69) has no converter on this system: we read it as code page 437"},
};

const TKnownException* ExceptionFor(const QString& file) {
    for (const TKnownException& e : KnownExceptions)
        if (file == QString::fromUtf8(e.File))
            return &e;
    return nullptr;
}

// A text every code page reads alike: ASCII, without the "\\xNN" the expected content
// writes for bytes it could not decode.
bool IsPlainAscii(const QString& s) {
    for (QChar c : s)
        if (c.unicode() > 0x7F)
            return false;
    return !s.contains(QLatin1String("\\x"));
}

// What the expected decoded value looks like as FieldText; nothing for the values FieldText
// does not interpret (VFP datetimes, varchar and null-flag fields).
struct TExpected {
    QString Text;
    // Compared as a number: the expected content gives numbers, even in C fields.
    bool Number = false;
};

std::optional<TExpected> ExpectedText(char type, const QJsonValue& v) {
    if (v.isObject() || !QStringLiteral("CMDLNFIY").contains(QLatin1Char(type)))
        return std::nullopt;
    if (v.isNull())
        return TExpected{};
    if (v.isDouble())
        return TExpected{QString::number(v.toDouble(), 'g', 17), true};
    if (v.isBool())
        return TExpected{v.toBool() ? "true" : "false"};
    return TExpected{type == 'D' ? v.toString().remove('-') : v.toString()};
}

bool SameText(const TExpected& expected, const QString& actual) {
    if (!expected.Number)
        return expected.Text == actual;
    bool ok = false;
    const double a = actual.toDouble(&ok);
    const double e = expected.Text.toDouble();
    return ok && std::fabs(a - e) <= 1e-9 * qMax(1.0, std::fabs(e));
}

QStringList SampleTables() {
    QStringList tables;
    QDirIterator it(SamplesDir, {"*.dbf"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.contains("/out-of-scope/"))
            tables << path;
    }
    tables.sort();
    return tables;
}

TEST(DbfSamplesTest, ReadsEverySampleAsItsSpecReadsIt) {
    if (!QDir(SamplesDir).exists())
        GTEST_SKIP() << "no sample tables at " << SamplesDir.toStdString();
    const QStringList tables = SampleTables();
    ASSERT_FALSE(tables.isEmpty());
    for (const QString& path : tables) {
        const QString name = QDir(SamplesDir).relativeFilePath(path);
        SCOPED_TRACE(name.toStdString());
        QFile specFile(path.chopped(4) + ".spec.json");
        ASSERT_TRUE(specFile.open(QIODevice::ReadOnly));
        const QJsonObject spec = QJsonDocument::fromJson(specFile.readAll()).object();
        const QJsonArray fields = spec["fields"].toArray();
        const QJsonArray rows = spec["rows_in_file_order"].toArray();
        bool hasMemo = false;
        bool comparable = false; // has a field of a type FieldText interprets
        for (const QJsonValue& f : fields) {
            hasMemo = hasMemo || f["type"].toString() == "M";
            comparable = comparable || QStringLiteral("CMDLNFIY").contains(f["type"].toString());
        }

        TTzDbf t;
        t.SetFileName(path);
        if (hasMemo && spec["memo_file"].isNull()) {
            // Its memo file is missing: refused at Open, naming the memo file.
            try {
                t.Open();
                ADD_FAILURE() << "opened a table without its memo file";
            } catch (const EDbfError& e) {
                EXPECT_TRUE(e.Message().startsWith("Memo file '" + path.chopped(4)))
                    << e.Message().toStdString();
            }
            continue;
        }
        ASSERT_NO_THROW(t.Open());
        const TKnownException* exception = ExceptionFor(name);
        ASSERT_EQ(t.Fields().size(), fields.size());
        ASSERT_EQ(t.RecCount(), rows.size());

        int row = 0;
        int compared = 0;
        for (t.GoTop(); !t.Eof(); t.Next(), ++row) {
            const QJsonObject expected = rows[row].toObject();
            EXPECT_EQ(t.RecNo(), expected["recno"].toInt());
            EXPECT_EQ(t.Deleted(), expected["deleted"].toBool()) << "record " << t.RecNo();
            const QJsonObject values = expected["values"].toObject();
            for (int i = 0; i < fields.size(); ++i) {
                const QString fieldName = fields[i]["name"].toString();
                const char type = fields[i]["type"].toString().at(0).toLatin1();
                const QString ourName = t.Fields()[i].Name;
                if (!exception) {
                    EXPECT_EQ(ourName, fieldName.toLower());
                }
                const std::optional<TExpected> want = ExpectedText(type, values[fieldName]);
                if (!want)
                    continue;
                if (exception && fieldName == QString::fromUtf8(exception->Field) &&
                    !IsPlainAscii(want->Text))
                    continue;
                const QString got = t.FieldText(ourName);
                ++compared;
                EXPECT_TRUE(SameText(*want, got))
                    << "record " << t.RecNo() << " field " << fieldName.toStdString()
                    << "\n  want: " << want->Text.toStdString()
                    << "\n  got:  " << got.toStdString();
            }
        }
        EXPECT_EQ(row, rows.size());
        if (!rows.isEmpty() && comparable && !exception) {
            EXPECT_GT(compared, 0);
        }
    }
}

TEST(DbfSamplesTest, RefusesDBase2AndDBase7Tables) {
    const QString folder = SamplesDir + "/out-of-scope";
    if (!QDir(folder).exists())
        GTEST_SKIP() << "no sample tables at " << SamplesDir.toStdString();
    int seen = 0;
    QDirIterator it(folder, {"*.dbf"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        SCOPED_TRACE(path.toStdString());
        ++seen;
        TTzDbf t;
        t.SetFileName(path);
        try {
            t.Open();
            ADD_FAILURE() << "opened an out-of-scope table";
        } catch (const EDbfError& e) {
            EXPECT_TRUE(e.Message().startsWith("Table file '" + path +
                                               "' is in an unsupported table format ("))
                << e.Message().toStdString();
        }
    }
    EXPECT_GT(seen, 0);
}

} // namespace
