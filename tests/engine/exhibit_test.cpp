// The exhibit window: text, pictures and programs from the test's exhibits folder.
#include "driving.h"
#include "questionsfixture.h"

#include "exhibitwnd.h"
#include "fixtures.h"
#include "questions.h"
#include "textfiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Drives the exhibit window through the question screen's Exhibit button, with one test item per
// exhibit name. Begin opens a question table whose records carry only an exhibit file name, reads
// the exhibits folder from the opened program's settings, creates it and starts the test in table
// order. The tests then write files into that folder, click Exhibit, and read which of the memo,
// scroll box and image are visible, what the memo holds, which error boxes were shown and what the
// launcher recorded. Folder stays empty until Begin runs, so the Write helpers must come after it.
TQuestionRecord WithExhibit(const QString& file) {
    TQuestionRecord r;
    r.ExhibFile = file;
    return r;
}

// Q holds the running program; Folder is set by Begin.
class ExhibitTest : public ::testing::Test {
protected:
    // One item per exhibit name, in that order.
    void Begin(const QStringList& exhibits) {
        // Order holds 1-based record numbers: after the nth record is appended, records.size() is
        // n, so three names give {1, 2, 3}.
        QList<TQuestionRecord> records;
        QList<int> order;
        for (const QString& name : exhibits) {
            records << WithExhibit(name);
            order << int(records.size());
        }
        Q.Open(records);
        // Folder can only be read after Open, since it comes from the opened program's settings;
        // it is created here so the Write helpers can put files in it.
        Folder = Q.Program().Settings.ExhibitFolder;
        QDir().mkpath(Folder);
        Q.Start(order);
    }
    void WriteText(const QString& name, const QByteArray& bytes) const {
        QFile file(Folder + u'/' + name);
        // An ASSERT inside a void helper returns only from the helper, not from the calling test.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    void WriteBitmap(const QString& name, QSize size) const {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::red);
        // The file is saved in BMP format whatever case its name's extension has, so tests can
        // pair names such as DIAGRAM.BMP with real bitmaps.
        ASSERT_TRUE(image.save(Folder + u'/' + name, "BMP"));
    }
    TExhibitWnd& Wnd() const { return *Q.Program().ExhibitWnd; }
    // This clicks the question screen's button, not a button of the exhibit window.
    void ClickExhibit() const { Click(&Q.Screen(), QStringLiteral("ExhibitBtn")); }
    // Which viewers are shown: "M" memo, "S" scroll box, "I" image.
    QString Viewers() const {
        // The letters always come in the order M, S, I, so "SI" means the scroll box and image are
        // shown and the memo is hidden. isHidden reads each widget's own hidden flag, so this
        // works whether or not the window itself is on screen.
        QString shown;
        if (!Wnd().Memo1->isHidden())
            shown += u'M';
        if (!Wnd().ScrollBox1->isHidden())
            shown += u'S';
        if (!Wnd().Image1->isHidden())
            shown += u'I';
        return shown;
    }
    TShownBox Error(const QString& text) const {
        // Every error box expected here carries the program's title literal.
        return ErrorBox(Q.Program().Literals.Title, text);
    }
    void TearDown() override {
        // Tests that never start the program skip this check.
        if (Q.F.Started())
            Q.F.Dialogs().ExpectNoMoreBoxes();
    }

    TQuestionScreenFixture Q;
    QString Folder;
};

} // namespace

TEST_F(ExhibitTest, LaysOutItsViewersAllShownAndEmpty) {
    // The program is started without Begin, so the window is checked at its built layout before
    // any exhibit has been loaded.
    TProgram& program = Q.F.Start();
    TExhibitWnd& wnd = *program.ExhibitWnd;
    EXPECT_EQ(wnd.Caption(), "Exhibit");
    EXPECT_EQ(wnd.Border(), TForm::TBorder::Sizeable);
    EXPECT_EQ(wnd.size(), QSize(628, 429));
    EXPECT_EQ(wnd.Panel1->geometry(), QRect(8, 6, 612, 387));
    EXPECT_EQ(wnd.Memo1->geometry(), QRect(1, 1, 610, 385));
    EXPECT_EQ(wnd.ScrollBox1->geometry(), QRect(1, 1, 610, 385));
    EXPECT_EQ(wnd.Button1->geometry(), QRect(545, 399, 75, 25));
    EXPECT_EQ(wnd.Button1->text(), "Close Exhibit");
    EXPECT_FALSE(wnd.Memo1->isHidden());
    EXPECT_FALSE(wnd.ScrollBox1->isHidden());
    EXPECT_FALSE(wnd.Image1->isHidden());
    EXPECT_TRUE(wnd.Memo1->toPlainText().isEmpty());
    // The scroll box lies over the memo.
    EXPECT_GT(wnd.Panel1->children().indexOf(wnd.ScrollBox1),
              wnd.Panel1->children().indexOf(wnd.Memo1));
    // The whole layout above is read from a window that has never been shown.
    EXPECT_FALSE(wnd.Visible());
}

TEST_F(ExhibitTest, ShowsATextExhibitInTheMemo) {
    Begin({QStringLiteral("Routing.TXT")});
    // The CRLF line ends come out of the memo as plain newlines.
    WriteText(QStringLiteral("Routing.TXT"), "First line\r\nSecond line\r\n");
    ClickExhibit();
    ASSERT_TRUE(Wnd().Visible());
    EXPECT_EQ(Wnd().Memo1->toPlainText(), "First line\nSecond line\n");
    EXPECT_EQ(Viewers(), "M");
    // A text exhibit starts no program.
    EXPECT_TRUE(Q.F.Launcher().Launched.isEmpty());
}

// Tab and Shift+Tab leave the text for Close Exhibit, which Space and Enter then press; the
// text takes no tab.
TEST_F(ExhibitTest, TabLeavesATextExhibitForCloseExhibit) {
    Begin({QStringLiteral("Routing.txt")});
    WriteText(QStringLiteral("Routing.txt"), "Static routes");
    // Each of the four key and modifier rounds opens the window again, because pressing Close
    // Exhibit hides it at the end of the round.
    for (const int press : {Qt::Key_Space, Qt::Key_Return}) {
        for (const Qt::KeyboardModifier modifier : {Qt::NoModifier, Qt::ShiftModifier}) {
            SCOPED_TRACE(::testing::Message() << "key " << press << ", modifier " << modifier);
            ClickExhibit();
            ASSERT_TRUE(Wnd().Visible());
            Wnd().Memo1->setFocus();
            // The window is made active so that the focus change Tab asks for can take effect.
            QApplication::setActiveWindow(&Wnd());
            QTest::keyClick(Wnd().Memo1, Qt::Key_Tab, modifier);
            // The unchanged text shows that the Tab was not typed into the memo.
            EXPECT_EQ(Wnd().Memo1->toPlainText(), "Static routes");
            ASSERT_EQ(Wnd().focusWidget(), Wnd().Button1);
            PressKey(&Wnd(), press);
            EXPECT_FALSE(Wnd().Visible());
        }
    }
}

TEST_F(ExhibitTest, ANameWithDotsInARowIsAFileOfTheExhibitsFolder) {
    // Two dots in a row inside a name are not treated as a step to the parent folder.
    Begin({QStringLiteral("Figure 1..2.txt")});
    WriteText(QStringLiteral("Figure 1..2.txt"), "Dotted");
    ClickExhibit();
    EXPECT_EQ(Wnd().Memo1->toPlainText(), "Dotted");
    EXPECT_EQ(Viewers(), "M");
}

TEST_F(ExhibitTest, ReadsTextMadeOnWindowsAsWindows1252) {
    Begin({QStringLiteral("notes.txt")});
    // The bytes are written raw; the expected text is what decoding them as Windows-1252 yields.
    WriteText(QStringLiteral("notes.txt"), "\x93"
                                           "Caf\xE9\x94 \x96 it\x92s \x80"
                                           "5");
    ClickExhibit();
    EXPECT_EQ(Wnd().Memo1->toPlainText().toStdString(),
              "\u201CCaf\u00E9\u201D \u2013 it\u2019s \u20AC5");
}

TEST_F(ExhibitTest, OpensExhibitsInSubfoldersWhicheverDelimiterTheTableUses) {
    // The table mixes backslashes and slashes, and its case differs from the disk
    // ("SUB/Deeper\map.bmp" against "sub/deeper/MAP.bmp"), so the lookup has to match on both
    // counts.
    Begin({QStringLiteral("sub\\routes.txt"), QStringLiteral("SUB/Deeper\\map.bmp"),
           QStringLiteral("sub\\Tool.exe")});
    ASSERT_TRUE(QDir(Folder).mkpath(QStringLiteral("sub/deeper")));
    WriteText(QStringLiteral("sub/routes.txt"), "Routes");
    WriteBitmap(QStringLiteral("sub/deeper/MAP.bmp"), QSize(20, 10));
    ClickExhibit();
    EXPECT_EQ(Wnd().Memo1->toPlainText(), "Routes");
    // Each item is reached by closing the window and pressing Next, so that the next Exhibit click
    // opens the window afresh.
    Wnd().Close();
    Q.Next();
    ClickExhibit();
    EXPECT_EQ(Viewers(), "SI");
    EXPECT_EQ(Wnd().Image1->size(), QSize(20, 10));
    Wnd().Close();
    Q.Next();
    ClickExhibit();
    // The launch records the full path under the subfolder and the exhibits folder itself, just as
    // for a program at the top level.
    const QList<TLaunched> expected{
        {Folder + QStringLiteral("/sub/Tool.exe"), QString(), Folder, 1}};
    EXPECT_EQ(Q.F.Launcher().Launched, expected);
}

TEST_F(ExhibitTest, ATextTooLargeToShowIsRefusedNamingTheFile) {
    Begin({QStringLiteral("one.txt"), QStringLiteral("huge.txt")});
    WriteText(QStringLiteral("one.txt"), "One");
    // One byte more than MaxTextFileSize is enough for the file to be refused.
    WriteText(QStringLiteral("huge.txt"), QByteArray(MaxTextFileSize + 1, 'x'));
    ClickExhibit();
    Wnd().Close();
    Q.Next();
    ClickExhibit();
    Q.F.Dialogs().ExpectBoxes({Error(QStringLiteral("Cannot open file \"%1/huge.txt\". "
                                                    "The file is larger than 4 MB.")
                                         .arg(Folder))});
    // After the refusal the memo still holds the earlier item's text.
    EXPECT_EQ(Wnd().Memo1->toPlainText(), "One");
}

TEST_F(ExhibitTest, ShowsABitmapInCapitalsAsAPictureOfItsOwnSize) {
    Begin({QStringLiteral("DIAGRAM.BMP")});
    WriteBitmap(QStringLiteral("DIAGRAM.BMP"), QSize(40, 30));
    ClickExhibit();
    ASSERT_TRUE(Wnd().Visible());
    EXPECT_EQ(Viewers(), "SI");
    EXPECT_EQ(Wnd().Image1->pixmap().size(), QSize(40, 30));
    // Both the pixmap and the label take the bitmap's own 40 by 30 size, not the size of the
    // scroll box.
    EXPECT_EQ(Wnd().Image1->size(), QSize(40, 30));
}

TEST_F(ExhibitTest, FindsTheFileWithoutRegardToCase) {
    Begin({QStringLiteral("ROUTING.TXT")});
    // The table says ROUTING.TXT while the disk holds routing.txt.
    WriteText(QStringLiteral("routing.txt"), "Found");
    ClickExhibit();
    EXPECT_EQ(Wnd().Memo1->toPlainText(), "Found");
}

TEST_F(ExhibitTest, StartsAProgramInTheExhibitsFolderAndOpensEmpty) {
    // No file is written: a program exhibit goes to the launcher without the folder's contents
    // being looked at.
    Begin({QStringLiteral("Simulator.exe")});
    ClickExhibit();
    ASSERT_TRUE(Wnd().Visible());
    const QList<TLaunched> expected{
        {Folder + QStringLiteral("/Simulator.exe"), QString(), Folder, 1}};
    EXPECT_EQ(Q.F.Launcher().Launched, expected);
    // The scroll box keeps its visibility: the window stays empty.
    EXPECT_EQ(Viewers(), "S");
}

TEST_F(ExhibitTest, OtherExtensionsLoadNothingAndKeepTheLastExhibit) {
    // None of these extensions is txt, bmp or exe, and "x" has none at all. Only photo.png exists
    // on disk, yet the missing ones show no error box, because nothing is loaded for them;
    // TearDown would catch a stray box.
    Begin({QStringLiteral("first.txt"), QStringLiteral("second.text"), QStringLiteral("photo.png"),
           QStringLiteral("scan.gif"), QStringLiteral("x")});
    WriteText(QStringLiteral("first.txt"), "Kept");
    QImage(8, 8, QImage::Format_RGB32).save(Folder + QStringLiteral("/photo.png"), "PNG");
    ClickExhibit();
    // Items 2 to 5 are each reached by Button1, which closes the window, followed by Next.
    for (int item = 2; item <= 5; ++item) {
        Click(&Wnd(), QStringLiteral("Button1"));
        ASSERT_FALSE(Wnd().Visible());
        Q.Next();
        ClickExhibit();
        SCOPED_TRACE(item);
        EXPECT_TRUE(Wnd().Visible());
        EXPECT_EQ(Wnd().Memo1->toPlainText(), "Kept");
        // The viewers stay as the first text left them.
        EXPECT_EQ(Viewers(), "M");
    }
    EXPECT_TRUE(Q.F.Launcher().Launched.isEmpty());
}

TEST_F(ExhibitTest, AnOpenWindowKeepsItsExhibitUntilClosedAndOpenedAgain) {
    Begin({QStringLiteral("one.txt"), QStringLiteral("two.txt")});
    WriteText(QStringLiteral("one.txt"), "One");
    WriteText(QStringLiteral("two.txt"), "Two");
    ClickExhibit();
    // Next moves on while the window is still open, and the second Exhibit click does not reload
    // it.
    Q.Next();
    ClickExhibit();
    EXPECT_EQ(Wnd().Memo1->toPlainText(), "One");
    Wnd().Close(); // by the frame
    EXPECT_FALSE(Wnd().Visible());
    EXPECT_TRUE(Q.Screen().Visible());
    ClickExhibit();
    // Only after a close does opening again load item 2's exhibit.
    EXPECT_EQ(Wnd().Memo1->toPlainText(), "Two");
}

TEST_F(ExhibitTest, AMissingTextReportsTheFileAndOpensWithTheLastExhibit) {
    Begin({QStringLiteral("one.txt"), QStringLiteral("missing.txt")});
    WriteText(QStringLiteral("one.txt"), "One");
    ClickExhibit();
    Click(&Wnd(), QStringLiteral("Button1"));
    Q.Next();
    ClickExhibit();
    // The message puts the system's reason text after the quoted path.
    Q.F.Dialogs().ExpectBoxes({Error(QStringLiteral("Cannot open file \"%1/missing.txt\". "
                                                    "No such file or directory")
                                         .arg(Folder))});
    // The window still opens after the error box has been shown.
    EXPECT_TRUE(Wnd().Visible());
    EXPECT_EQ(Wnd().Memo1->toPlainText(), "One");
    EXPECT_EQ(Viewers(), "M");
}

TEST_F(ExhibitTest, AnExhibitThatIsNoOrdinaryFileIsRefusedAtOnceNamingWhatItIs) {
    // Each special file is reported with its kind. The bmp cases leave "MS" because the scroll box
    // is shown before the read fails, while the txt cases leave the viewers as the text set them.
    const struct {
        const char* Name;
        const char* Reason;
        const char* Viewers; // after the refusal, the first exhibit having been a text
    } cases[] = {
        {"pipe.txt", "Is a named pipe (FIFO)", "M"},
        {"zero.txt", "Is a device", "M"},
        {"pipe.bmp", "Is a named pipe (FIFO)", "MS"},
        {"zero.bmp", "Is a device", "MS"},
    };
    QStringList exhibits{QStringLiteral("one.txt")};
    for (const auto& c : cases)
        exhibits << QString::fromLatin1(c.Name);
    Begin(exhibits);
    WriteText(QStringLiteral("one.txt"), "One");
    // Each pipe is a named pipe and each zero file is a symbolic link to /dev/zero, so neither is
    // an ordinary file.
    MakeFifo(Folder + QStringLiteral("/pipe.txt"));
    MakeFifo(Folder + QStringLiteral("/pipe.bmp"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), Folder + QStringLiteral("/zero.txt")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), Folder + QStringLiteral("/zero.bmp")));
    ClickExhibit();
    // A read of the pipe would wait for a writer and a read of /dev/zero would never end, so the
    // loop runs under the watchdog.
    TWatchdog watchdog("showing exhibits that are no ordinary files");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Wnd().Close();
        Q.Next();
        ClickExhibit();
        Q.F.Dialogs().ExpectBoxes({Error(
            QStringLiteral("Cannot open file \"%1/%2\". %3").arg(Folder, c.Name, c.Reason))});
        EXPECT_TRUE(Wnd().Visible());
        EXPECT_EQ(Wnd().Memo1->toPlainText(), "One");
        EXPECT_EQ(Viewers(), c.Viewers);
    }
}

TEST_F(ExhibitTest, ABadPictureStopsAfterShowingTheScrollBox) {
    struct TCase {
        const char* Bytes; // nullptr: no file
        qint64 Size;       // when larger than the bytes: grown to it, without writing it all
        const char* Message;
    };
    // There are three ways to fail: no file, bytes that are not a bitmap, and a file one byte over
    // 64 MB that needs only two bytes written before it is resized. Only the first and the last
    // message quote the path.
    const TCase cases[] = {
        {nullptr, 0, "Cannot open file \"%1/bad.bmp\". No such file or directory"},
        {"not a bitmap", 0, "Bitmap image is not valid"},
        {"BM", 64 * 1024 * 1024 + 1,
         "Cannot open file \"%1/bad.bmp\". The file is larger than 64 MB."},
    };
    // The same name appears three times; the file on disk is rewritten between rounds, so each
    // item meets the current case.
    Begin({QStringLiteral("one.txt"), QStringLiteral("bad.bmp"), QStringLiteral("bad.bmp"),
           QStringLiteral("bad.bmp")});
    WriteText(QStringLiteral("one.txt"), "One");
    ClickExhibit();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Message);
        if (c.Bytes)
            WriteText(QStringLiteral("bad.bmp"), c.Bytes);
        if (c.Size > 0) {
            ASSERT_TRUE(QFile::resize(Folder + QStringLiteral("/bad.bmp"), c.Size));
        }
        Wnd().Close();
        Q.Next();
        ClickExhibit();
        QString message = QString::fromLatin1(c.Message);
        // arg is applied only to messages that hold a %1, because QString::arg on a string without
        // a placeholder warns and leaves the string unchanged.
        if (message.contains(QLatin1String("%1")))
            message = message.arg(Folder);
        Q.F.Dialogs().ExpectBoxes({Error(message)});
        EXPECT_TRUE(Wnd().Visible());
        EXPECT_EQ(Wnd().Memo1->toPlainText(), "One");
        // The scroll box is shown; the memo and the image keep their visibility.
        EXPECT_EQ(Viewers(), "MS");
    }
}

TEST_F(ExhibitTest, ANameThatLeavesTheExhibitsFolderIsRefused) {
    // These are climbs out with "..", absolute paths, their backslash forms, a leading backslash
    // and a drive letter.
    const QStringList names{
        QStringLiteral("../secret.txt"),      QStringLiteral("/etc/hostname.txt"),
        QStringLiteral("sub/../../tool.exe"), QStringLiteral("..\\up.bmp"),
        QStringLiteral("sub\\..\\..\\x.txt"), QStringLiteral("\\secret.txt"),
        QStringLiteral("C:\\secret.txt")};
    QStringList exhibits{QStringLiteral("one.txt")};
    exhibits << names;
    Begin(exhibits);
    WriteText(QStringLiteral("one.txt"), "One");
    // A real file is placed just above the folder so that following "../secret.txt" would find
    // something to read; the refusal must still come.
    QFile secret(Folder + QStringLiteral("/../secret.txt"));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("Secret");
    secret.close();
    ClickExhibit();
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        Wnd().Close();
        Q.Next();
        ClickExhibit();
        // The message quotes the name as the table gives it, not a path joined to the folder.
        Q.F.Dialogs().ExpectBoxes(
            {Error(QStringLiteral("Cannot open file \"%1\". The exhibit must lie in the "
                                  "exhibits folder.")
                       .arg(name))});
        EXPECT_TRUE(Wnd().Visible());
        EXPECT_EQ(Wnd().Memo1->toPlainText(), "One");
        EXPECT_EQ(Viewers(), "M");
    }
    // "sub/../../tool.exe" was refused, so it was never launched.
    EXPECT_TRUE(Q.F.Launcher().Launched.isEmpty());
}
