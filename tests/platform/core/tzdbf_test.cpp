/*
 * Tests the TTzDbf table reader against tables that WriteDbf builds from a TDbfTableSpec, reading
 * them back through SetFileName, Open, the moves GoTop, Go and Next, and FieldText or FieldBool.
 * The cases cover memo kinds and block sizes, deleted records, trimming, logical values,
 * case-insensitive field names, code pages named by the header's language driver, the
 * RecordMoved-then-DataChange signal order, odd header layouts, and damaged or missing files
 * reported as EDbfError with a set message. Larger cases count the bytes the process reads through
 * /proc/self/io, to check that opens, moves and walks read only around what they need. Other cases
 * change the files on disk while a table is open, to check which changes end later reads. Each
 * test writes its files into its own TTempFolder and patches raw bytes with ReadBytes, PutLe and
 * WriteBytes where it needs a layout that WriteDbf does not make.
 */
#include "errors.h"
#include "fixtures.h"
#include "tablewriter.h"
#include "tzdbf.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace {

// A failed open is recorded as a non-fatal failure naming the path, so the calling test goes on
// and compares against whatever readAll then returns.
QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

// Replaces the file's whole content. An ASSERT here returns only from this helper, not from the
// calling test, so a caller that must stop on a failed write has to check for a fatal failure
// itself.
void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Stores the low `size` bytes of v at `at`, least significant first, as dBase headers keep their
// counts: PutLe(b, 8, 0x0161, 2) sets b[8] to 0x61 and b[9] to 0x01. The positions must already
// lie within the array, because it is never grown.
void PutLe(QByteArray& b, int at, quint32 v, int size) {
    for (int i = 0; i < size; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

// 47 characters repeated 40 times, 1880 in all. That is more than one block at every block size
// the tests use, from 64 to 1024 bytes, so the reader has to follow this memo across blocks.
const QString LongMemo = QString("A question that runs over several memo blocks. ").repeated(40);

// A small question table: two texts, a logical and a memo with line breaks.
TDbfTableSpec QuestionSpec(TMemoKind memo, int blockSize = 512) {
    TDbfTableSpec spec;
    // OBJECTIVE's width of 20 is what MemoFieldOffset counts on to find QUESTION's block number in
    // the first record.
    spec.Fields = {{"OBJECTIVE", 'C', 20}, {"QUESTION", 'M'}, {"CHECKA", 'L'}, {"POINTS", 'N', 5}};
    // Record 1 has trailing blanks in its text and CR LF pairs in its memo. Record 2 is marked
    // deleted by the trailing true and has an empty memo and number. Record 3 holds LongMemo and a
    // lower-case logical "y".
    spec.Records = {
        {{"Routing   ", "First line\r\nSecond line\r\n", "T", "3"}},
        {{"Switching", "", "F", ""}, true},
        {{"Security", LongMemo, "y", "12"}},
    };
    spec.Memo = memo;
    spec.MemoBlockSize = blockSize;
    return spec;
}

// Runs from GoTop to Eof with Next, deleted records included, and collects one field's text per
// record. It leaves the table at Eof.
QStringList Walk(TTzDbf& t, const QString& field) {
    QStringList texts;
    for (t.GoTop(); !t.Eof(); t.Next())
        texts << t.FieldText(field);
    return texts;
}

// One memo format case: the memo kind and block size passed to QuestionSpec, and the names under
// which the table and its memo file are read.
struct TMemoCase {
    const char* Name;
    TMemoKind Kind;
    int BlockSize;
    const char* TableName;
    const char* MemoName; // the memo file as stored, renamed when its case should differ
};

class DbfMemoTest : public ::testing::TestWithParam<TMemoCase> {};

TEST_P(DbfMemoTest, ReadsEveryMemoKindWithItsLineBreaks) {
    const TMemoCase& c = GetParam();
    TTempFolder dir;
    WriteDbf(dir.File(c.TableName), QuestionSpec(c.Kind, c.BlockSize));
    // WriteDbf leaves exactly two files, the table and its memo file. Whichever entry is not the
    // table is the memo file, whatever name WriteDbf gave it.
    const QStringList files = QDir(dir.Path()).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 2);
    const QString written = files[0] == c.TableName ? files[1] : files[0];
    // The rename happens only when the names differ, e.g. to EV1.DBT beside ev1.dbf or to ev2.FPT
    // beside EV2.DBF. This checks that Open finds a memo file whose name differs from the table's
    // in case only.
    if (written != c.MemoName) {
        ASSERT_TRUE(QFile::rename(dir.File(written), dir.File(c.MemoName)));
    }

    TTzDbf t;
    t.SetFileName(dir.File(c.TableName));
    t.Open();
    // The field is asked for in lower case. The CR LF pairs come back unchanged, and the deleted
    // record's empty memo reads as an empty text.
    EXPECT_EQ(Walk(t, "question"), QStringList({"First line\r\nSecond line\r\n", "", LongMemo}));
}

// The last lambda turns each case's Name into the test's name. Blocks of 64 make LongMemo span
// about thirty blocks, while blocks of 1024 make it span two.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DbfMemoTest,
    ::testing::Values(
        TMemoCase{"DBase3", TMemoKind::DBase3, 512, "q.dbf", "q.dbt"},
        TMemoCase{"DBase4", TMemoKind::DBase4, 512, "q.dbf", "q.dbt"},
        TMemoCase{"DBase4Blocks1024", TMemoKind::DBase4, 1024, "q.dbf", "q.dbt"},
        TMemoCase{"DBase4Blocks64", TMemoKind::DBase4, 64, "q.dbf", "q.dbt"},
        TMemoCase{"FoxPro", TMemoKind::FoxPro, 64, "q.dbf", "q.fpt"},
        TMemoCase{"FoxPro512", TMemoKind::FoxPro, 512, "q.dbf", "q.fpt"},
        TMemoCase{"MemoNameInUpperCase", TMemoKind::DBase3, 512, "ev1.dbf", "EV1.DBT"},
        TMemoCase{"TableNameInUpperCase", TMemoKind::FoxPro, 64, "EV2.DBF", "ev2.FPT"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(DbfTest, VisitsAndCountsDeletedRecords) {
    TTempFolder dir;
    WriteDbf(dir.File("q.dbf"), QuestionSpec(TMemoKind::DBase3));
    TTzDbf t;
    t.SetFileName(dir.File("q.dbf"));
    t.Open();
    // RecCount includes the deleted record.
    EXPECT_EQ(t.RecCount(), 3);
    QList<bool> deleted;
    QList<int> recNos;
    for (t.GoTop(); !t.Eof(); t.Next()) {
        // The walk stops at deleted record 2 rather than skipping it, and Deleted reports its
        // mark.
        deleted << t.Deleted();
        recNos << t.RecNo();
    }
    EXPECT_EQ(deleted, QList<bool>({false, true, false}));
    EXPECT_EQ(recNos, QList<int>({1, 2, 3}));
    // Go reaches a deleted record directly, and its fields still read.
    t.Go(2);
    EXPECT_EQ(t.FieldText("objective"), "Switching");
}

TEST(DbfTest, TextsLoseTrailingBlanksAndNumbersAreTrimmed) {
    TTempFolder dir;
    WriteDbf(dir.File("q.dbf"), QuestionSpec(TMemoKind::DBase3));
    TTzDbf t;
    t.SetFileName(dir.File("q.dbf"));
    t.Open();
    // "Routing   " loses its trailing blanks.
    EXPECT_EQ(Walk(t, "objective"), QStringList({"Routing", "Switching", "Security"}));
    // Numbers come back as their stored digits without padding, and the empty number comes back as
    // an empty text.
    EXPECT_EQ(Walk(t, "points"), QStringList({"3", "", "12"}));

    TDbfTableSpec spec;
    spec.Memo = TMemoKind::None;
    // Without a memo field no memo file is written or looked for. 'D' is a date field.
    spec.Fields = {{"NOTE", 'C', 12}, {"DAY", 'D'}};
    spec.Records = {{{"  indented  ", "20240229"}}, {{"", ""}}};
    WriteDbf(dir.File("n.dbf"), spec);
    TTzDbf n;
    n.SetFileName(dir.File("n.dbf"));
    n.Open();
    // Leading blanks are kept and only trailing ones go, so the blank field reads as an empty
    // text.
    EXPECT_EQ(Walk(n, "note"), QStringList({"  indented", ""}));
    // The date comes back as its eight stored digits, unparsed, and a blank date comes back as an
    // empty text.
    EXPECT_EQ(Walk(n, "day"), QStringList({"20240229", ""}));
}

TEST(DbfTest, LogicalValues) {
    // Pairs by position with texts: T, t, Y and y read "true"; F, f, N and n read "false"; "?" and
    // a blank read as an empty text.
    const QStringList stored = {"T", "t", "Y", "y", "F", "f", "N", "n", "?", " "};
    const QStringList texts = {"true",  "true",  "true",  "true", "false",
                               "false", "false", "false", "",     ""};
    TDbfTableSpec spec;
    spec.Memo = TMemoKind::None;
    spec.Fields = {{"CHECKA", 'L'}};
    for (const QString& s : stored)
        spec.Records.append({{s}});
    TTempFolder dir;
    WriteDbf(dir.File("l.dbf"), spec);
    TTzDbf t;
    t.SetFileName(dir.File("l.dbf"));
    t.Open();
    QStringList seen;
    for (t.GoTop(); !t.Eof(); t.Next()) {
        seen << t.FieldText("checka");
        // FieldBool is true exactly where the text is "true", so a value that is neither true nor
        // false counts as false.
        EXPECT_EQ(t.FieldBool("checka"), seen.last() == "true") << "stored " << t.RecNo();
    }
    EXPECT_EQ(seen, texts);
}

TEST(DbfTest, FieldNamesMatchWhateverTheirCase) {
    TTempFolder dir;
    WriteDbf(dir.File("q.dbf"), QuestionSpec(TMemoKind::DBase3));
    TTzDbf t;
    t.SetFileName(dir.File("q.dbf"));
    t.Open();
    QStringList names;
    // Fields reports the names in lower case, in the header's order.
    for (const TTzDbf::TField& f : t.Fields())
        names << f.Name;
    EXPECT_EQ(names, QStringList({"objective", "question", "checka", "points"}));
    EXPECT_TRUE(t.HasField("Objective"));
    EXPECT_FALSE(t.HasField("brisquet"));
    EXPECT_EQ(t.FieldText("OBJECTIVE"), "Routing");
    EXPECT_EQ(t.FieldText("ObJeCtIvE"), "Routing");
    EXPECT_TRUE(t.FieldBool("CheckA"));
    // An unknown name throws EDbfError, and its message quotes the name as it was asked for.
    try {
        t.FieldText("brisquet");
        FAIL() << "no error for an unknown field";
    } catch (const EDbfError& e) {
        EXPECT_EQ(e.Message(), "Field 'brisquet' not found");
    }
}

// One code page case: the language driver byte that WriteDbf puts into the header, and a text
// together with the bytes that code page stores it as.
struct TCodePageCase {
    const char* Name;
    quint8 Driver;
    const char* Text;   // UTF-8
    QByteArray Encoded; // as the code page stores it
};

class DbfCodePageTest : public ::testing::TestWithParam<TCodePageCase> {};

// The header's language driver names the texts' code page; no mark means DOS code page 437.
TEST_P(DbfCodePageTest, DecodesTextsAndMemosFromTheMarkedCodePage) {
    const TCodePageCase& c = GetParam();
    const QString text = QString::fromUtf8(c.Text);
    TDbfTableSpec spec;
    spec.Fields = {{"TEXT", 'C', 30}, {"MEMO", 'M'}};
    // The memo repeats the text, so memos are checked to decode with the same code page as the
    // fields.
    spec.Records = {{{text, "Line: " + text + "\r\n"}}};
    spec.LanguageDriver = c.Driver;
    TTempFolder dir;
    WriteDbf(dir.File("cp.dbf"), spec);
    // The encoded bytes must appear in the written file. This checks WriteDbf's side before the
    // reader is blamed.
    EXPECT_TRUE(ReadBytes(dir.File("cp.dbf")).contains(c.Encoded));
    // Offset 29 of the header is where the language driver byte is kept.
    EXPECT_EQ(quint8(ReadBytes(dir.File("cp.dbf"))[29]), c.Driver);

    TTzDbf t;
    t.SetFileName(dir.File("cp.dbf"));
    t.Open();
    EXPECT_EQ(t.FieldText("text"), text);
    EXPECT_EQ(t.FieldText("memo"), "Line: " + text + "\r\n");
}

// Adjacent literals are split where a hex escape would otherwise swallow the letters after it:
// "\x81" followed by "ber" would read as one longer escape, because b and e are hex digits.
INSTANTIATE_TEST_SUITE_P(
    Drivers, DbfCodePageTest,
    ::testing::Values(TCodePageCase{"Oem437Unmarked", 0x00, "Café über Straße",
                                    "Caf\x82 \x81"
                                    "ber Stra\xE1"
                                    "e"},
                      TCodePageCase{"Oem437", 0x01, "é ü ß", "\x82 \x81 \xE1"},
                      TCodePageCase{"Oem850", 0x02, "Ø é", "\x9D \x82"},
                      TCodePageCase{"Ansi1252", 0x03, "Café €", "Caf\xE9 \x80"},
                      TCodePageCase{"Ansi1252Windows", 0x57, "naïve", "na\xEFve"},
                      TCodePageCase{"Oem852", 0x64, "łódź", "\x88\xA2\x64\xAB"},
                      TCodePageCase{"Oem866", 0x65, "Жук", "\x86\xE3\xAA"},
                      TCodePageCase{"Ansi1250", 0xC8, "łódź", "\xB3\xF3\x64\x9F"},
                      TCodePageCase{"Ansi1251", 0xC9, "Жук", "\xC6\xF3\xEA"},
                      TCodePageCase{"Ansi1253", 0xCB, "Ωμέγα", "\xD9\xEC\xDD\xE3\xE1"},
                      TCodePageCase{"Gbk936", 0x4D, "中文", "\xD6\xD0\xCE\xC4"},
                      TCodePageCase{"Big5950", 0x78, "中文", "\xA4\xA4\xA4\xE5"},
                      TCodePageCase{"ShiftJis932", 0x13, "日本", "\x93\xFA\x96\x7B"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(DbfTest, MovesEmitRecordMovedThenDataChange) {
    TTempFolder dir;
    WriteDbf(dir.File("q.dbf"), QuestionSpec(TMemoKind::DBase3));
    TTzDbf t;
    t.SetFileName(dir.File("q.dbf"));
    QStringList events;
    // Each handler reads the current record's objective, so the events show which record each
    // signal saw.
    QObject::connect(&t, &TTzDbf::RecordMoved,
                     [&] { events << "moved " + t.FieldText("objective"); });
    QObject::connect(&t, &TTzDbf::DataChange,
                     [&] { events << "change " + t.FieldText("objective"); });
    t.Open();
    // Open stands on record 1 but emits neither signal.
    EXPECT_TRUE(events.isEmpty());

    // Each step names a move, the events it must emit, and the RecNo and Eof it must leave behind.
    struct TStep {
        const char* Name;
        std::function<void()> Move;
        QStringList Events;
        int RecNo;
        bool Eof;
    };
    const QStringList at1 = {"moved Routing", "change Routing"};
    const QStringList at3 = {"moved Security", "change Security"};
    // "Go to the current record" shows that a move to where the table already stands still emits
    // both signals. Next at the last record, or at Eof, sets Eof silently and keeps RecNo at 3. Go
    // from Eof clears Eof.
    const TStep steps[] = {
        {"GoTop", [&] { t.GoTop(); }, at1, 1, false},
        {"Go to the current record", [&] { t.Go(1); }, at1, 1, false},
        {"Go", [&] { t.Go(3); }, at3, 3, false},
        {"Next at the last record", [&] { t.Next(); }, {}, 3, true},
        {"Next at Eof", [&] { t.Next(); }, {}, 3, true},
        {"Go at Eof", [&] { t.Go(3); }, at3, 3, false},
        {"GoTop", [&] { t.GoTop(); }, at1, 1, false},
        {"Next", [&] { t.Next(); }, {"moved Switching", "change Switching"}, 2, false},
    };
    // The steps run in order, and each starts from where the previous step left the table.
    for (const TStep& s : steps) {
        events.clear();
        s.Move();
        EXPECT_EQ(events, s.Events) << s.Name;
        EXPECT_EQ(t.RecNo(), s.RecNo) << s.Name;
        EXPECT_EQ(t.Eof(), s.Eof) << s.Name;
    }
}

TEST(DbfTest, EmptyTableStandsAtEof) {
    TDbfTableSpec spec = QuestionSpec(TMemoKind::DBase3);
    spec.Records.clear();
    TTempFolder dir;
    WriteDbf(dir.File("e.dbf"), spec);
    TTzDbf t;
    t.SetFileName(dir.File("e.dbf"));
    t.Open();
    EXPECT_EQ(t.RecCount(), 0);
    // An empty table stands at Eof as soon as it is open, with RecNo 0.
    EXPECT_TRUE(t.Eof());
    t.GoTop();
    EXPECT_TRUE(t.Eof());
    EXPECT_EQ(t.RecNo(), 0);
    // At Eof a field reads as an empty text instead of throwing, while Go(1) throws because record
    // 1 does not exist.
    EXPECT_EQ(t.FieldText("question"), "");
    EXPECT_THROW(t.Go(1), EDbfError);
}

// The layouts other writers use: FoxPro's gap between the field list and the first record,
// a header record length one byte short of the fields, padding at the end of each record.
TEST(DbfTest, ReadsFromTheHeaderLengthWhateverLiesBetween) {
    // A named change applied to the written file's bytes before the file is read.
    struct TLayout {
        const char* Name;
        std::function<void(QByteArray&)> Change;
    };
    // The second layout lowers the record length in bytes 10-11 by one. The third drops the file's
    // last byte, its end-of-file mark.
    const TLayout layouts[] = {
        {"gap of 263 bytes",
         [](QByteArray& b) {
             // Bytes 8-9 hold the header length, little-endian. The gap goes right where the first
             // record began, so records now start 263 bytes later, and the stored length is raised
             // to match.
             const int header = quint8(b[8]) | (quint8(b[9]) << 8);
             b.insert(header, QByteArray(263, '\0'));
             PutLe(b, 8, quint32(header + 263), 2);
         }},
        {"record length one byte short",
         [](QByteArray& b) { PutLe(b, 10, quint32(quint8(b[10]) | (quint8(b[11]) << 8)) - 1, 2); }},
        {"no end-of-file mark", [](QByteArray& b) { b.chop(1); }},
    };
    // Each layout starts from a freshly written FoxPro table with 64-byte blocks.
    for (const TLayout& l : layouts) {
        TTempFolder dir;
        WriteDbf(dir.File("q.dbf"), QuestionSpec(TMemoKind::FoxPro, 64));
        QByteArray bytes = ReadBytes(dir.File("q.dbf"));
        l.Change(bytes);
        WriteBytes(dir.File("q.dbf"), bytes);
        TTzDbf t;
        t.SetFileName(dir.File("q.dbf"));
        t.Open();
        EXPECT_EQ(Walk(t, "objective"), QStringList({"Routing", "Switching", "Security"}))
            << l.Name;
        // value(2) takes the third record's memo, LongMemo, which spans many 64-byte blocks, so
        // memo reading is checked under each layout too.
        EXPECT_EQ(Walk(t, "question").value(2), LongMemo) << l.Name;
    }
}

TEST(DbfTest, OpensReadOnlyFilesAndLeavesThemAlone) {
    TTempFolder dir;
    WriteDbf(dir.File("q.dbf"), QuestionSpec(TMemoKind::DBase4));
    const QByteArray dbf = ReadBytes(dir.File("q.dbf"));
    const QByteArray dbt = ReadBytes(dir.File("q.dbt"));
    // Both files are made read-only for everyone, so an Open that asked for write access would
    // fail.
    for (const QString& f : {dir.File("q.dbf"), dir.File("q.dbt")})
        QFile::setPermissions(f, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    {
        TTzDbf t;
        t.SetFileName(dir.File("q.dbf"));
        t.Open();
        t.Open(); // opening an open table changes nothing
        EXPECT_EQ(Walk(t, "question").size(), 3);
    }
    // Byte-for-byte equality shows that neither the two opens, the walk nor the destruction wrote
    // to either file.
    EXPECT_EQ(ReadBytes(dir.File("q.dbf")), dbf);
    EXPECT_EQ(ReadBytes(dir.File("q.dbt")), dbt);
}

// One damaged-file case: the memo kind written, how the files are spoiled, the expected message,
// and where the error must arise.
struct TBadCase {
    const char* Name;
    TMemoKind Memo;
    // Spoils the written files, given the table's and the memo file's paths.
    std::function<void(const QString& dbf, const QString& memo)> Spoil;
    const char* Message; // a part of the error's text; "%1" stands for the table's path
    int FailingRecord;   // 0: Open fails; otherwise reading this record's fields fails
};

// Reads the file, lets `change` edit the bytes, and writes them back over the whole file.
void Patch(const QString& path, const std::function<void(QByteArray&)>& change) {
    QByteArray bytes = ReadBytes(path);
    change(bytes);
    WriteBytes(path, bytes);
}

// Where the first record's memo block number lies in a table written by QuestionSpec.
int MemoFieldOffset(const QByteArray& dbf) {
    // Records start at the header length kept in bytes 8-9. The memo field's ten characters follow
    // the one-byte deletion flag and OBJECTIVE's 20 bytes, which is why callers replace exactly 10
    // bytes here.
    const int header = quint8(dbf[8]) | (quint8(dbf[9]) << 8);
    return header + 1 + 20; // after the deletion flag and OBJECTIVE
}

class DbfBadFileTest : public ::testing::TestWithParam<TBadCase> {};

TEST_P(DbfBadFileTest, ReportsAClearError) {
    const TBadCase& c = GetParam();
    TTempFolder dir;
    const QString dbf = dir.File("q.dbf");
    // The memo file's name follows the memo kind, as WriteDbf names it: .fpt for FoxPro and .dbt
    // otherwise.
    const QString memo = dir.File(c.Memo == TMemoKind::FoxPro ? "q.fpt" : "q.dbt");
    // FoxPro cases use 64-byte blocks and the others use 512, so offsets such as 512 + 4 in the
    // memo cases land on the first block.
    WriteDbf(dbf, QuestionSpec(c.Memo, c.Memo == TMemoKind::FoxPro ? 64 : 512));
    c.Spoil(dbf, memo);

    TTzDbf t;
    t.SetFileName(dbf);
    // "%2" stands for the memo file's path, in the same way that "%1" stands for the table's path.
    const QString expected = QString(c.Message).replace("%1", dbf).replace("%2", memo);
    TWatchdog watchdog(c.Name);
    try {
        // With FailingRecord 0, Open itself must throw. Otherwise Open must succeed, and the error
        // must come from reading the fields of that record.
        t.Open();
        ASSERT_NE(c.FailingRecord, 0) << "Open accepted the file";
        t.Go(c.FailingRecord);
        for (const TTzDbf::TField& f : t.Fields())
            t.FieldText(f.Name);
        FAIL() << "no error";
    } catch (const EDbfError& e) {
        // Checking that the message contains the text, rather than equals it, lets a case give
        // only the tail of a message, as the memo length cases do.
        EXPECT_TRUE(e.Message().contains(expected))
            << e.Message().toStdString() << "\n  expected: " << expected.toStdString();
    }
}

// The cases fall into three groups. Files that are missing, or that are not regular files, must
// fail Open. Damaged headers and counts in the table or memo file must also fail Open. Damaged
// memo block numbers or lengths must fail only when record 1's memo is read.
INSTANTIATE_TEST_SUITE_P(
    Cases, DbfBadFileTest,
    ::testing::
        Values(TBadCase{"MissingTable", TMemoKind::DBase3,
                        [](const QString& d, const QString&) { QFile::remove(d); },
                        "Table file '%1' not found", 0},
               TBadCase{"MissingMemo", TMemoKind::DBase3,
                        [](const QString&, const QString& m) { QFile::remove(m); },
                        "Memo file '%2' not found", 0},
               TBadCase{"MissingFoxProMemo", TMemoKind::FoxPro,
                        [](const QString&, const QString& m) { QFile::remove(m); },
                        "Memo file '%2' not found", 0},
               // A named pipe would keep the open waiting for a writer for ever, and a
               // device never ends.
               TBadCase{"TableIsANamedPipe", TMemoKind::DBase3,
                        [](const QString& d, const QString&) {
                            // The table's path is taken over by a named pipe.
                            QFile::remove(d);
                            MakeFifo(d);
                        },
                        "Table file '%1' cannot be read: Is a named pipe (FIFO)", 0},
               TBadCase{"TableIsADevice", TMemoKind::DBase3,
                        [](const QString& d, const QString&) {
                            QFile::remove(d);
                            // The table's path becomes a symbolic link to /dev/zero.
                            QFile::link(QStringLiteral("/dev/zero"), d);
                        },
                        "Table file '%1' cannot be read: Is a device", 0},
               TBadCase{"TableIsAFolder", TMemoKind::DBase3,
                        [](const QString& d, const QString&) {
                            QFile::remove(d);
                            // The table's path becomes a folder.
                            QDir().mkdir(d);
                        },
                        "Table file '%1' cannot be read: Is a folder", 0},
               TBadCase{"MemoIsANamedPipe", TMemoKind::FoxPro,
                        [](const QString&, const QString& m) {
                            QFile::remove(m);
                            MakeFifo(m);
                        },
                        "Memo file '%2' cannot be read: Is a named pipe (FIFO)", 0},
               TBadCase{"MemoIsADevice", TMemoKind::DBase3,
                        [](const QString&, const QString& m) {
                            QFile::remove(m);
                            // The memo file's path becomes a symbolic link to /dev/null.
                            QFile::link(QStringLiteral("/dev/null"), m);
                        },
                        "Memo file '%2' cannot be read: Is a device", 0},
               TBadCase{"EmptyFile", TMemoKind::DBase3,
                        [](const QString& d, const QString&) {
                            // An empty file is reported in the same way as any header too short to
                            // read.
                            Patch(d, [](QByteArray& b) { b.clear(); });
                        },
                        "Table file '%1' has a truncated header", 0},
               TBadCase{"TruncatedHeader", TMemoKind::DBase3,
                        [](const QString& d, const QString&) {
                            // The header of this table is 32 + 4 * 32 + 1 = 161 bytes. Cutting the
                            // file to 70 bytes keeps the fixed part and breaks off inside the
                            // second field descriptor.
                            Patch(d, [](QByteArray& b) { b.truncate(70); });
                        },
                        "Table file '%1' has a truncated header", 0},
               TBadCase{"HeaderLengthPastTheFile", TMemoKind::DBase3,
                        [](const QString& d, const QString&) {
                            // A header length of 65535 lies far past the end of this small file.
                            Patch(d, [](QByteArray& b) { PutLe(b, 8, 0xFFFF, 2); });
                        },
                        "Table file '%1' has a truncated header", 0},
               TBadCase{"HeaderLengthTooSmall", TMemoKind::DBase3,
                        [](const QString& d, const QString&) {
                            // A header length of 20 is shorter than the fixed 32-byte part alone.
                            Patch(d, [](QByteArray& b) { PutLe(b, 8, 20, 2); });
                        },
                        "Table file '%1' has an inconsistent header", 0},
               TBadCase{"NoFields", TMemoKind::DBase3,
                        [](const QString& d, const QString&) {
                            // 0x0D at offset 32 ends the field list where the first field
                            // descriptor should begin.
                            Patch(d, [](QByteArray& b) { b[32] = 0x0D; });
                        },
                        "Table file '%1' has an inconsistent header (no fields)", 0},
               TBadCase{"RecordCountLargerThanTheFile", TMemoKind::DBase3,
                        [](const QString& d, const QString&) {
                            // Bytes 4-7 hold the record count. A count of 4 claims one more record
                            // than the three that were written.
                            Patch(d, [](QByteArray& b) { PutLe(b, 4, 4, 4); });
                        },
                        "Table file '%1' is truncated", 0},
               TBadCase{"HugeRecordCount", TMemoKind::DBase3,
                        [](const QString& d, const QString&) {
                            // The largest 32-bit count times the record length lies far past any
                            // file, and it must be reported just as a count of 4 is.
                            Patch(d, [](QByteArray& b) { PutLe(b, 4, 0xFFFFFFFF, 4); });
                        },
                        "Table file '%1' is truncated", 0},
               TBadCase{"LastRecordCut", TMemoKind::DBase3,
                        [](const QString& d, const QString&) {
                            // Dropping 10 bytes removes the end-of-file mark and nine bytes of the
                            // last record.
                            Patch(d, [](QByteArray& b) { b.chop(10); });
                        },
                        "Table file '%1' is truncated", 0},
               TBadCase{"FieldsLongerThanTheRecords", TMemoKind::DBase3,
                        [](const QString& d, const QString&) {
                            // Byte 16 of the first field descriptor, which starts at offset 32, is
                            // that field's length. A length of 250 makes the fields longer than
                            // the records actually stored.
                            Patch(d, [](QByteArray& b) { b[32 + 16] = char(250); });
                        },
                        "Table file '%1' is truncated", 0},
               TBadCase{"DBase2", TMemoKind::DBase3,
                        [](const QString& d, const QString&) {
                            // Byte 0 of the header names the table format.
                            Patch(d, [](QByteArray& b) { b[0] = 0x02; });
                        },
                        "Table file '%1' is in an unsupported table format (dBase II)", 0},
               TBadCase{"DBase7", TMemoKind::DBase3,
                        [](const QString& d,
                           const QString&) { Patch(d, [](QByteArray& b) { b[0] = 0x04; }); },
                        "Table file '%1' is in an unsupported table format (dBase 7)", 0},
               TBadCase{"DBase7WithMemo", TMemoKind::DBase3,
                        [](const QString& d,
                           const QString&) { Patch(d, [](QByteArray& b) { b[0] = char(0x8C); }); },
                        "Table file '%1' is in an unsupported table format (dBase 7)", 0},
               TBadCase{"NotATable", TMemoKind::DBase3,
                        [](const QString& d,
                           const QString&) { Patch(d, [](QByteArray& b) { b[0] = '<'; }); },
                        "Table file '%1' is in an unsupported table format", 0},
               TBadCase{"MemoBlockPastTheEnd", TMemoKind::DBase3,
                        [](const QString& d, const QString&) {
                            Patch(d, [](QByteArray& b) {
                                // The block number is stored right-aligned in ten characters. Here
                                // it names block 9999, far beyond the few blocks of the memo file.
                                b.replace(MemoFieldOffset(b), 10, "      9999");
                            });
                        },
                        "Memo block 9999 of field 'question' in record 1 lies past the end of memo "
                        "file '%2'",
                        1},
               TBadCase{"FoxProMemoBlockPastTheEnd", TMemoKind::FoxPro,
                        [](const QString& d, const QString&) {
                            Patch(d, [](QByteArray& b) {
                                // The same check with 64-byte blocks, where block 99999 lies far
                                // past the file's end.
                                b.replace(MemoFieldOffset(b), 10, "     99999");
                            });
                        },
                        "Memo block 99999 of field 'question' in record 1 lies past the end of "
                        "memo file '%2'",
                        1},
               TBadCase{"DBase4MemoLengthPastTheEnd", TMemoKind::DBase4,
                        [](const QString&, const QString& m) {
                            // With 512-byte blocks, the first memo block starts at 512, and its
                            // length word sits 4 bytes in. The length 0x7FFFFFF0 runs far past the
                            // file's end.
                            Patch(m, [](QByteArray& b) { PutLe(b, 512 + 4, 0x7FFFFFF0, 4); });
                        },
                        "lies past the end of memo file '%2'", 1},
               TBadCase{"DBase4MemoLengthBelowItsHeader", TMemoKind::DBase4,
                        [](const QString&, const QString& m) {
                            // A length of 3 is shorter than the block's own header, so no text can
                            // be taken from the block.
                            Patch(m, [](QByteArray& b) { PutLe(b, 512 + 4, 3, 4); });
                        },
                        "Memo block 1 of field 'question' in record 1 is damaged in memo file '%2'",
                        1},
               TBadCase{"FoxProMemoLengthPastTheEnd", TMemoKind::FoxPro,
                        [](const QString&, const QString& m) {
                            // FoxPro keeps the length big-endian, so 0xFF in its first byte makes
                            // the length huge.
                            Patch(m, [](QByteArray& b) { b[512 + 4] = char(0xFF); });
                        },
                        "lies past the end of memo file '%2'", 1},
               TBadCase{"FoxProMemoCutShort", TMemoKind::FoxPro,
                        [](const QString&, const QString& m) {
                            // Seven bytes stop before the block size, which is kept at bytes 6-7.
                            Patch(m, [](QByteArray& b) { b.truncate(7); });
                        },
                        "Memo file '%2' has a truncated header", 0},
               TBadCase{"FoxProBlockSizeZero", TMemoKind::FoxPro,
                        [](const QString&, const QString& m) {
                            // A block size of zero would make every block offset zero.
                            Patch(m, [](QByteArray& b) { b[6] = b[7] = 0; });
                        },
                        "Memo file '%2' has an inconsistent header (block size 0)", 0},
               TBadCase{"MemoNumberNotANumber", TMemoKind::DBase3,
                        [](const QString& d, const QString&) {
                            Patch(d, [](QByteArray& b) {
                                // A letter inside the digits leaves the field without a usable
                                // block number.
                                b.replace(MemoFieldOffset(b), 10, "      1x2 ");
                            });
                        },
                        "Memo field 'question' of record 1 holds no block number", 1}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(DbfTest, MovesOutsideTheTableAndOnAClosedTableFail) {
    TTempFolder dir;
    WriteDbf(dir.File("q.dbf"), QuestionSpec(TMemoKind::DBase3));
    TTzDbf t;
    t.SetFileName(dir.File("q.dbf"));
    // Before Open, moves and field reads both throw.
    EXPECT_THROW(t.GoTop(), EDbfError);
    EXPECT_THROW(t.FieldText("question"), EDbfError);
    t.Open();
    EXPECT_THROW(t.Go(0), EDbfError);
    EXPECT_THROW(t.Go(4), EDbfError);
    // A failed Go leaves the table on the record it stood on, here record 1, where Open put it.
    EXPECT_EQ(t.RecNo(), 1);
    t.Close();
    // Close makes the table inactive, and moves then throw as they did before Open.
    EXPECT_FALSE(t.Active());
    EXPECT_THROW(t.Next(), EDbfError);
}

// The bytes this process has read from files so far, as the system counts them.
qint64 BytesReadSoFar() {
    // The Linux per-process I/O counters. The rchar counter counts bytes passed through read
    // calls, whether or not they came from the disk cache. The function returns -1 where the file
    // or the line is missing, and the callers then skip the test.
    QFile io("/proc/self/io");
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

// A table larger than what one read brings in, with a memo per record and, in record
// LongMemoRecord, a memo without end mark that runs over several reads.
constexpr int LargeRecords = 3000;
constexpr int LongMemoRecord = 2000;
// 48 characters repeated 12000 times, 576,000 in all, which is well above the 300 KiB that oneRead
// allows below.
const QString LongestMemo =
    QString("A memo longer than any single read of the file. ").repeated(12000);

// "Record 1 " repeated 12 times and trimmed is 107 characters, and "Record 3000 " gives 143. So
// left(200) never cuts, every text fits the 200-character field, and no two records share a text.
QString LargeText(int recNo) {
    return QString("Record %1 ").arg(recNo).repeated(12).left(200).trimmed();
}

void WriteLargeTable(const QString& path) {
    TDbfTableSpec spec;
    // A record is the deletion flag plus 200 characters plus the memo field. With a 10-byte memo
    // field that is 211 bytes, and 3000 records make 633,000 bytes, above the 614,400 of 2 *
    // oneRead that the read test asserts.
    spec.Fields = {{"TEXT", 'C', 200}, {"MEMO", 'M'}};
    for (int i = 1; i <= LargeRecords; ++i)
        spec.Records.append(
            {{LargeText(i), i == LongMemoRecord ? LongestMemo : "Memo " + QString::number(i)}});
    WriteDbf(path, spec);
}

// The large table written into `dir` as big.dbf and opened, to be changed on disk while open.
void OpenLargeTable(const TTempFolder& dir, TTzDbf& t) {
    // Writes big.dbf and its memo file big.dbt, then opens the table on record 1.
    WriteLargeTable(dir.File("big.dbf"));
    t.SetFileName(dir.File("big.dbf"));
    t.Open();
}

TEST(DbfOnDemandTest, OpenAndMovesReadWhatTheyNeed) {
    if (BytesReadSoFar() < 0)
        GTEST_SKIP() << "the system does not count the bytes a process reads";
    TTempFolder dir;
    WriteLargeTable(dir.File("big.dbf"));
    const qint64 tableSize = QFileInfo(dir.File("big.dbf")).size();
    const qint64 memoSize = QFileInfo(dir.File("big.dbt")).size();
    // The most one read brings in: a walk's window, and a little of the system's.
    const qint64 oneRead = 300 * 1024;
    // The table must exceed two reads, so that a read of all of it on open or on a move would
    // show.
    ASSERT_GT(tableSize, 2 * oneRead);

    TTzDbf t;
    t.SetFileName(dir.File("big.dbf"));
    qint64 before = BytesReadSoFar();
    t.Open();
    // Under 4 KiB covers the header and the field list, not the records.
    EXPECT_LT(BytesReadSoFar() - before, 4096) << "opening reads the header only";
    EXPECT_EQ(t.RecCount(), LargeRecords);

    // A record in the middle, with as much of each file after it as a walk would read.
    const int middle = LargeRecords / 2;
    before = BytesReadSoFar();
    t.Go(middle);
    EXPECT_EQ(t.FieldText("text"), LargeText(middle));
    // Going to record 1500 and reading its text must stay within 64 KiB, although the table is
    // over 600 KB.
    EXPECT_LT(BytesReadSoFar() - before, 64 * 1024) << "a move reads around its record";
    before = BytesReadSoFar();
    EXPECT_EQ(t.FieldText("memo"), "Memo " + QString::number(middle));
    EXPECT_LT(BytesReadSoFar() - before, 64 * 1024) << "a memo reads around its block";

    // Reading the 576,000-character memo checks that a memo spread over several reads comes back
    // whole.
    t.Go(LongMemoRecord);
    EXPECT_EQ(t.FieldText("memo"), LongestMemo);

    before = BytesReadSoFar();
    int records = 0;
    for (t.GoTop(); !t.Eof(); t.Next()) {
        t.FieldText("text");
        t.FieldText("memo");
        ++records;
    }
    EXPECT_EQ(records, LargeRecords);
    // The bound allows a quarter more than both files together, plus two reads. Reading both files
    // twice would add about 1.2 MB and go past it.
    EXPECT_LT(BytesReadSoFar() - before, (tableSize + memoSize) * 5 / 4 + 2 * oneRead)
        << "a walk in file order reads each file about once";
}

// Controls bound to the table read a record's memos on every move, in their own order; the
// move reads them ahead first. A walk still reads each file about once.
TEST(DbfOnDemandTest, AWalkWithBoundMemosReadsEachFileAboutOnce) {
    if (BytesReadSoFar() < 0)
        GTEST_SKIP() << "the system does not count the bytes a process reads";
    TTempFolder dir;
    TDbfTableSpec spec;
    // A text field between two memos keeps each record's two memos apart in the memo file.
    spec.Fields = {{"QUESTION", 'M'}, {"TEXT", 'C', 100}, {"FEEDBACK", 'M'}};
    spec.Memo = TMemoKind::FoxPro;
    spec.MemoBlockSize = 64;
    for (int i = 1; i <= LargeRecords; ++i)
        spec.Records.append(
            {{"Question " + LargeText(i), LargeText(i).left(100), "Feedback " + LargeText(i)}});
    WriteDbf(dir.File("bound.dbf"), spec);
    const qint64 sizes =
        QFileInfo(dir.File("bound.dbf")).size() + QFileInfo(dir.File("bound.fpt")).size();

    TTzDbf t;
    t.SetFileName(dir.File("bound.dbf"));
    t.Open();
    int read = 0;
    // On every move the handler reads the second memo before the first, against file order.
    QObject::connect(&t, &TTzDbf::RecordMoved, [&] {
        // Skips any notice that comes without a current record.
        if (t.RecNo() < 1)
            return;
        // The last memo first, as a screen's controls may.
        EXPECT_EQ(t.FieldText("feedback"), "Feedback " + LargeText(t.RecNo()));
        EXPECT_EQ(t.FieldText("question"), "Question " + LargeText(t.RecNo()));
        ++read;
    });
    const qint64 before = BytesReadSoFar();
    for (t.GoTop(); !t.Eof(); t.Next()) {
    }
    EXPECT_EQ(read, LargeRecords);
    // The margin over the files' sizes is a quarter of both files plus 600 KiB.
    EXPECT_LT(BytesReadSoFar() - before, sizes * 5 / 4 + 600 * 1024)
        << "a walk in file order reads each file about once";
}

struct TChangeCase {
    const char* Name;
    const char* File; // the file another program changes: "big.dbf" or "big.dbt"
    bool Shorten;     // true: cut to half its size; false: rewrite it in place, same size
    const char* Message;
};

// Lets googletest print a case by its name alone in failure messages.
void PrintTo(const TChangeCase& change, std::ostream* out) {
    *out << change.Name;
}

// Another program shortens the file or rewrites it; either shows in its modification time,
// even within the same tick of the file system's clock.
void ChangeFile(const QString& path, bool shorten) {
    QByteArray bytes = ReadBytes(path);
    // Either halves the file, or replaces every "Memo" with "Note" and every "Record" with
    // "Number", words of equal length, so that a rewrite keeps the file's size.
    if (shorten)
        bytes.truncate(bytes.size() / 2);
    else
        bytes.replace("Memo", "Note").replace("Record", "Number");
    WriteBytes(path, bytes);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // WriteBytes has already closed the file, so a second open sets the time and no later write
    // moves it again. A time 60 s ahead cannot equal the time seen at open.
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(60),
                                 QFileDevice::FileModificationTime));
}

// The large table opened, to be changed on disk while it is open.
class DbfChangedFileTest : public ::testing::TestWithParam<TChangeCase> {
protected:
    // Writes and opens a fresh copy of the large table before each case, so every case starts on
    // record 1.
    void SetUp() override { OpenLargeTable(dir, t); }
    TTempFolder dir;
    TTzDbf t;
};

TEST_P(DbfChangedFileTest, ReportsTheChangedFileNeverACrash) {
    const TChangeCase& c = GetParam();
    EXPECT_EQ(t.FieldText("memo"), "Memo 1");
    // Neither the first record nor the last, so that a move that went ahead shows.
    const int stood = 2;
    // Record 2 has been read, so parts of both files have already been read when the change
    // happens.
    t.Go(stood);
    EXPECT_EQ(t.FieldText("memo"), "Memo 2");

    const QString changed = dir.File(c.File);
    ChangeFile(changed, c.Shorten);

    const QString expected = QString(c.Message).arg(changed);
    // A failed move leaves the table where it stood; with the memo file changed, the move
    // itself succeeds and its memo fails.
    const bool tableChanged = QString(c.File).endsWith("dbf");
    try {
        t.Go(LargeRecords);
        t.FieldText("text");
        t.FieldText("memo");
        FAIL() << "no error";
    } catch (const EDbfError& e) {
        EXPECT_EQ(e.Message(), expected);
    }
    // The table stays on record 2 after a failed move, or ends on record 3000 when only the memo
    // read failed.
    EXPECT_EQ(t.RecNo(), tableChanged ? stood : LargeRecords);
    // Every later read says the same.
    try {
        // After a table change, GoTop itself fails, so RecNo stays 2. After a memo change, GoTop
        // reaches record 1 and its memo read fails there.
        for (t.GoTop(); !t.Eof(); t.Next())
            t.FieldText("memo");
        FAIL() << "no error on the walk";
    } catch (const EDbfError& e) {
        EXPECT_EQ(e.Message(), expected);
    }
    EXPECT_EQ(t.RecNo(), tableChanged ? stood : 1);
}

// The same four changes are used by both suites below.
const auto ChangeCases = ::testing::Values(
    TChangeCase{"TableShortened", "big.dbf", true, "Table file '%1' changed while it was open"},
    TChangeCase{"TableRewritten", "big.dbf", false, "Table file '%1' changed while it was open"},
    TChangeCase{"MemoShortened", "big.dbt", true, "Memo file '%1' changed while it was open"},
    TChangeCase{"MemoRewritten", "big.dbt", false, "Memo file '%1' changed while it was open"});

INSTANTIATE_TEST_SUITE_P(Changes, DbfChangedFileTest, ChangeCases,
                         [](const auto& info) { return std::string(info.param.Name); });

// Reuses the fixture and the change cases for a different check.
class DbfFailedMoveTest : public DbfChangedFileTest {};

// Controls bound to the table read every field when told of a move, and the data-change
// handler then reads them: a move that fails must tell neither, and stay where it stood.
TEST_P(DbfFailedMoveTest, WithControlsBoundAFailedMoveTellsNobodyAndStays) {
    const TChangeCase& c = GetParam();
    QStringList told;
    // Reads both fields on RecordMoved, as bound controls would.
    QObject::connect(&t, &TTzDbf::RecordMoved, [&] {
        told << "moved " + QString::number(t.RecNo());
        t.FieldText("text");
        t.FieldText("memo");
    });
    QObject::connect(&t, &TTzDbf::DataChange,
                     [&] { told << "data change " + QString::number(t.RecNo()); });
    const int stood = 2;
    t.Go(stood);
    // A good move emits RecordMoved and then DataChange, once each.
    EXPECT_EQ(told, QStringList({"moved 2", "data change 2"}));
    told.clear();

    const QString changed = dir.File(c.File);
    ChangeFile(changed, c.Shorten);
    try {
        // With handlers connected, Go throws for a changed memo file as well as for a changed
        // table.
        t.Go(LargeRecords);
        FAIL() << "no error";
    } catch (const EDbfError& e) {
        EXPECT_EQ(e.Message(), QString(c.Message).arg(changed));
    }
    EXPECT_EQ(t.RecNo(), stood);
    EXPECT_FALSE(t.Eof());
    EXPECT_EQ(told, QStringList()) << "a failed move is told to nobody";
}

INSTANTIATE_TEST_SUITE_P(Changes, DbfFailedMoveTest, ChangeCases,
                         [](const auto& info) { return std::string(info.param.Name); });

// The time at which the file's inode last changed.
timespec ChangeTime(const QString& path) {
    // st_ctim moves on any change to the inode, whether content or metadata. This shows whether a
    // step touched the file at all.
    struct stat st {};
    EXPECT_EQ(stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st.st_ctim;
}

// Both parts are compared exactly, nanoseconds included.
bool SameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// encodeName gives the path in the file system's local encoding, which the POSIX calls below need.
QByteArray Name(const QString& path) {
    return QFile::encodeName(path);
}

// UTIME_OMIT in the first slot leaves the access time as it is, and the second slot sets the
// modification time.
void PutModificationTimeBack(const QString& path, const timespec& modified) {
    const timespec times[2] = {{0, UTIME_OMIT}, modified};
    ASSERT_EQ(utimensat(AT_FDCWD, Name(path).constData(), times, 0), 0);
}

// Writes `bytes` over the file in place, then puts its old modification time back.
void RewriteInPlace(const QString& path, const QByteArray& bytes, const timespec& modified) {
    {
        // The file is opened without truncation, so a shorter array leaves the rest of the file,
        // and a longer one grows it. The scope closes the file, flushing the write, before the
        // time is put back; otherwise a later flush would move it again.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    PutModificationTimeBack(path, modified);
}

// A file of the large table, and a text that lies in the part of it that reading record 2
// has read.
struct TOpenFile {
    const char* Name;
    const char* File;
    const char* Kind; // as errors name it
    const char* ReadText;
    const char* NewText; // as long
};

// What another program does to the file while the table is open; `was` is the file as it
// stood before.
struct TFileStep {
    const char* Name;
    // Receives the file case, its path, and its stat from before the step.
    std::function<void(const TOpenFile& file, const QString& path, const struct stat& was)> Do;
    bool Changes; // true: every later read of the file fails as changed
};

void PrintTo(const TOpenFile& file, std::ostream* out) {
    *out << file.Name;
}

void PrintTo(const TFileStep& step, std::ostream* out) {
    *out << step.Name;
}

// Each test pairs one of the two files with one step.
class DbfFileStepTest : public ::testing::TestWithParam<std::tuple<TOpenFile, TFileStep>> {};

// Only a change of the bytes counts: a change of the file's permissions, owner, links or
// access time leaves the table read as before; a rewrite, however well it hides in size and
// modification time, and a file put in its place, end the reads of it.
TEST_P(DbfFileStepTest, OnlyAChangeOfContentEndsTheReads) {
    const auto& [file, step] = GetParam();
    TTempFolder dir;
    TTzDbf t;
    OpenLargeTable(dir, t);
    // Reading record 2 brings its part of both files in before the step.
    t.Go(2);
    ASSERT_EQ(t.FieldText("text"), LargeText(2));
    ASSERT_EQ(t.FieldText("memo"), "Memo 2");

    const QString path = dir.File(file.File);
    WaitForTheFileClock(path);
    struct stat was {};
    // The stat from before the step gives the steps a mode, owner, times and size to restore or
    // match.
    ASSERT_EQ(stat(Name(path).constData(), &was), 0);
    step.Do(file, path, was);
    // An ASSERT failing inside step.Do returns only from that lambda, so the test has to stop here
    // itself.
    if (HasFatalFailure())
        return;
    // A step that left the change time unmoved has shown nothing to tell apart, so the test is
    // skipped rather than passed. A removed file has no change time and goes on.
    if (QFileInfo::exists(path) && SameTime(ChangeTime(path), was.st_ctim))
        GTEST_SKIP() << "the step did not move the file's change time";

    if (!step.Changes) {
        t.Go(LargeRecords);
        EXPECT_EQ(t.FieldText("text"), LargeText(LargeRecords));
        EXPECT_EQ(t.FieldText("memo"), "Memo " + QString::number(LargeRecords));
        // Every record is checked. `wrong` counts the records where either field differs, with the
        // bool adding 0 or 1.
        int wrong = 0;
        for (t.GoTop(); !t.Eof(); t.Next()) {
            const int r = t.RecNo();
            wrong += t.FieldText("text") != LargeText(r) ||
                     t.FieldText("memo") !=
                         (r == LongMemoRecord ? LongestMemo : "Memo " + QString::number(r));
        }
        EXPECT_EQ(wrong, 0);
        // The walk ends at Eof, with RecNo still on the last record.
        EXPECT_EQ(t.RecNo(), LargeRecords);
        return;
    }
    const QString expected =
        QStringLiteral("%1 file '%2' changed while it was open").arg(file.Kind, path);
    // A read elsewhere, then the record read before: neither is served.
    for (const int recNo : {LargeRecords, 2}) {
        try {
            t.Go(recNo);
            t.FieldText("text");
            t.FieldText("memo");
            FAIL() << "record " << recNo << " read as " << t.FieldText("text").toStdString();
        } catch (const EDbfError& e) {
            EXPECT_EQ(e.Message(), expected);
        }
    }
}

const TFileStep FileSteps[] = {
    {"ChmodAndBack",
     [](const TOpenFile&, const QString& path, const struct stat& was) {
         // First 0640, then the permission bits from before.
         ASSERT_EQ(chmod(Name(path).constData(), 0640), 0);
         ASSERT_EQ(chmod(Name(path).constData(), was.st_mode & 07777), 0);
     },
     false},
    {"LinkMadeAndRemoved",
     [](const TOpenFile&, const QString& path, const struct stat&) {
         const QByteArray link = Name(path + ".link");
         // A hard link raises the link count, and unlink lowers it again.
         ASSERT_EQ(::link(Name(path).constData(), link.constData()), 0);
         ASSERT_EQ(unlink(link.constData()), 0);
     },
     false},
    {"AccessTimePutBack",
     [](const TOpenFile&, const QString& path, const struct stat& was) {
         // Reading the file moves its access time. Putting that time back leaves only the change
         // time moved.
         ReadBytes(path); // a backup reads it
         const timespec times[2] = {was.st_atim, {0, UTIME_OMIT}};
         ASSERT_EQ(utimensat(AT_FDCWD, Name(path).constData(), times, 0), 0);
     },
     false},
    {"ChownToItsOwner",
     [](const TOpenFile&, const QString& path, const struct stat& was) {
         // Setting the same owner and group changes nothing but the change time.
         ASSERT_EQ(chown(Name(path).constData(), was.st_uid, was.st_gid), 0);
     },
     false},
    {"RenamedAwayAndBack",
     [](const TOpenFile&, const QString& path, const struct stat&) {
         const QByteArray away = Name(path + ".away");
         // Two renames leave the same file under the same name.
         ASSERT_EQ(rename(Name(path).constData(), away.constData()), 0);
         ASSERT_EQ(rename(away.constData(), Name(path).constData()), 0);
     },
     false},
    {"RewrittenWhereReadWithTheOldTime",
     [](const TOpenFile& file, const QString& path, const struct stat& was) {
         QByteArray bytes = ReadBytes(path);
         // Record 2's "Record 2 " or "Memo 2" is the first match. Replacing it with a text of the
         // same length keeps the size, as the next line asserts.
         const qsizetype at = bytes.indexOf(file.ReadText);
         ASSERT_GE(at, 0);
         bytes.replace(at, qsizetype(strlen(file.NewText)), file.NewText);
         ASSERT_EQ(bytes.size(), was.st_size);
         RewriteInPlace(path, bytes, was.st_mtim);
     },
     true},
    {"HeaderRewrittenWithTheOldTime",
     [](const TOpenFile&, const QString& path, const struct stat& was) {
         QByteArray bytes = ReadBytes(path);
         // Flipping the lowest bit of byte 2 changes the header without changing the size.
         bytes[2] = char(bytes[2] ^ 0x01);
         RewriteInPlace(path, bytes, was.st_mtim);
     },
     true},
    {"GrownWithTheOldTime",
     [](const TOpenFile&, const QString& path, const struct stat& was) {
         // One appended 0x1A byte grows the file by a single byte.
         RewriteInPlace(path, ReadBytes(path) + '\x1A', was.st_mtim);
     },
     true},
    {"SameBytesRenamedOverIt",
     [](const TOpenFile&, const QString& path, const struct stat& was) {
         // Of the same size and modification time: only the file itself differs.
         const QString copy = path + ".new";
         // The copy gets the same bytes and the old modification time, then takes the file's name
         // through rename, so only the inode differs.
         WriteBytes(copy, ReadBytes(path));
         PutModificationTimeBack(copy, was.st_mtim);
         ASSERT_EQ(rename(Name(copy).constData(), Name(path).constData()), 0);
     },
     true},
    {"Removed",
     [](const TOpenFile&, const QString& path, const struct stat&) {
         // The path no longer exists, so the skip check above cannot apply.
         ASSERT_EQ(unlink(Name(path).constData()), 0);
     },
     true},
};

// Two files times ten steps make twenty tests, each named by file and then step, e.g.
// TableChmodAndBack.
INSTANTIATE_TEST_SUITE_P(
    Steps, DbfFileStepTest,
    ::testing::Combine(::testing::Values(TOpenFile{"Table", "big.dbf", "Table", "Record 2 ",
                                                   "Number 2 "},
                                         TOpenFile{"Memo", "big.dbt", "Memo", "Memo 2", "Note 2"}),
                       ::testing::ValuesIn(FileSteps)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).Name) + std::get<1>(info.param).Name;
    });

// Bytes never read are not known: a rewrite of them alone, the old modification time put back,
// is read as the files now stand, and what was read before reads as it did.
TEST(DbfTest, ARewriteOfBytesNeverReadIsReadAsTheFilesNowStand) {
    TTempFolder dir;
    TTzDbf t;
    OpenLargeTable(dir, t);
    t.Go(2);
    ASSERT_EQ(t.FieldText("memo"), "Memo 2");
    const QString last = QString::number(LargeRecords);
    // Record 3000's text and memo lie beyond what reading record 2 brought in. Each is replaced by
    // a text of the same length, and the old modification time is restored.
    for (const auto& [name, from, to] : {std::tuple{"big.dbf", "Record " + last, "Number " + last},
                                         std::tuple{"big.dbt", "Memo " + last, "Note " + last}}) {
        const QString path = dir.File(name);
        WaitForTheFileClock(path);
        struct stat was {};
        ASSERT_EQ(stat(Name(path).constData(), &was), 0);
        QByteArray bytes = ReadBytes(path);
        // The first "Record 3000" in the table is record 3000's own text, because no earlier
        // number reads as 3000. The same holds for "Memo 3000" in the memo file.
        const qsizetype at = bytes.indexOf(from.toLatin1());
        ASSERT_GE(at, 0);
        bytes.replace(at, to.size(), to.toLatin1());
        RewriteInPlace(path, bytes, was.st_mtim);
    }

    t.Go(LargeRecords);
    // Only the first occurrence in the text was replaced, so the text starts "Number 3000 Record
    // 3000".
    EXPECT_TRUE(t.FieldText("text").startsWith("Number " + last + " Record " + last));
    EXPECT_EQ(t.FieldText("memo"), "Note " + last);
    // Record 2 was read before the rewrite and reads as it did then.
    t.Go(2);
    EXPECT_EQ(t.FieldText("text"), LargeText(2));
    EXPECT_EQ(t.FieldText("memo"), "Memo 2");
}

TEST(DbfTest, FieldsReadByIndexAsByName) {
    TTempFolder dir;
    WriteDbf(dir.File("q.dbf"), QuestionSpec(TMemoKind::FoxPro, 64));
    TTzDbf t;
    t.SetFileName(dir.File("q.dbf"));
    // A closed table has no field list, so every name gives -1.
    EXPECT_EQ(t.FieldIndex("objective"), -1) << "a closed table has no fields";
    t.Open();
    // Indexes are zero-based in the header's order, so CheckA, the third field, is 2.
    EXPECT_EQ(t.FieldIndex("CheckA"), 2);
    EXPECT_EQ(t.FieldIndex("brisquet"), -1);
    // One string reused for every field of every record, as a walk reads them: an empty
    // field must not keep what the string held before.
    QString reused;
    for (t.GoTop(); !t.Eof(); t.Next())
        for (const TTzDbf::TField& f : t.Fields()) {
            SCOPED_TRACE(f.Name.toStdString() + " of record " + std::to_string(t.RecNo()));
            EXPECT_EQ(t.FieldText(t.FieldIndex(f.Name)), t.FieldText(f.Name));
            EXPECT_EQ(t.FieldBool(t.FieldIndex(f.Name)), t.FieldBool(f.Name));
            // This overload writes into the given string rather than returning a new one.
            t.FieldText(t.FieldIndex(f.Name), reused);
            EXPECT_EQ(reused, t.FieldText(f.Name));
        }
    // Index 4 is one past the last of the four fields, and -1 lies below the first.
    EXPECT_THROW(t.FieldText(4), EDbfError);
    EXPECT_THROW(t.FieldBool(-1), EDbfError);
}

// Whatever bytes the files hold, reading ends in a clear error or in texts, never in a
// crash or a read past a buffer (run under a sanitizer to see the latter).
TEST(DbfTest, SpoiledBytesNeverCrash) {
    TTempFolder dir;
    for (TMemoKind kind : {TMemoKind::DBase3, TMemoKind::DBase4, TMemoKind::FoxPro}) {
        // Every kind is written with 64-byte blocks.
        WriteDbf(dir.File("good.dbf"), QuestionSpec(kind, 64));
        const QString memoName = kind == TMemoKind::FoxPro ? "fpt" : "dbt";
        const QByteArray dbf = ReadBytes(dir.File("good.dbf"));
        const QByteArray memo = ReadBytes(dir.File("good." + memoName));
        // A seed derived from the kind makes the 400 rounds the same on every run, so a failure
        // repeats.
        QRandomGenerator random(int(kind) * 7919 + 1);
        for (int round = 0; round < 400; ++round) {
            QByteArray d = dbf, m = memo;
            // bounded(1, 6) changes 1 to 5 bytes. Each byte goes into the memo file one time in
            // three, and otherwise into the table.
            for (int n = random.bounded(1, 6); n > 0; --n) {
                QByteArray& target = random.bounded(3) == 0 ? m : d;
                // Mostly the header and the field list, where lengths and offsets live.
                const int at = random.bounded(2) ? random.bounded(qMin<int>(target.size(), 200))
                                                 : random.bounded(int(target.size()));
                // Half of the positions fall within the first 200 bytes, and the rest fall
                // anywhere in the file.
                target[at] = char(random.bounded(256));
            }
            // One time in eight, each file is also cut to a random shorter length.
            if (random.bounded(8) == 0)
                d.truncate(random.bounded(int(d.size())));
            if (random.bounded(8) == 0)
                m.truncate(random.bounded(int(m.size())));
            WriteBytes(dir.File("s.dbf"), d);
            WriteBytes(dir.File("s." + memoName), m);
            TTzDbf t;
            t.SetFileName(dir.File("s.dbf"));
            try {
                t.Open();
                for (t.GoTop(); !t.Eof(); t.Next())
                    for (const TTzDbf::TField& f : t.Fields()) {
                        // An error from one field is caught alone, so the walk goes on to the
                        // other fields and records. An error from Open or from a move ends the
                        // round.
                        try {
                            t.FieldText(f.Name);
                            t.FieldBool(f.Name);
                        } catch (const EDbfError&) {
                        }
                    }
            } catch (const EDbfError&) {
            }
        }
    }
}

} // namespace
