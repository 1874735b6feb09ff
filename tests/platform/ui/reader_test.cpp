// The program's own reader of PDF books, driven as the reference book's Goto drives it.
#include "application.h"
#include "bookwriter.h"
#include "driving.h"
#include "fixtures.h"
#include "reader.h"
#include "sendkeys.h"
#include "testapp.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPdfDocument>
#include <QPdfView>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

const QString CtrlFive = CtrlKeys(u'5');

QList<TBookPage> NumberedPages(int count) {
    QList<TBookPage> pages;
    for (int page = 1; page <= count; ++page)
        pages << TBookPage{QStringLiteral("Heading %1").arg(page), QString()};
    return pages;
}

// A book of 20 pages in a folder, opened as Goto opens it.
class ReaderTest : public ::testing::Test {
protected:
    ReaderTest() { EXPECT_TRUE(WriteBook(Folder.File("guide.pdf"), "Guide", NumberedPages(20))); }

    TReaderWindow* Open(const QString& name = QStringLiteral("guide.pdf")) {
        LaunchFile(Test.App, Folder.File(name), QString(), QString(), 1);
        return Test.App.Reader().Window(Folder.File(name));
    }
    // Ctrl+5 into the reader, then the page text into its dialog.
    bool TypePage(const QString& title, const QString& keys) {
        Keys.SendKeysToWindow(title, CtrlFive);
        return Keys.SendKeysToWindow(QStringLiteral("Go To Page"), keys);
    }

    TTempFolder Folder;
    TTestApplication Test;
    TSendKeys Keys;
};

TEST_F(ReaderTest, ABookOpensInAWindowOfTheProgramThatGoesToTheTypedPage) {
    TReaderWindow* reader = Open();
    ASSERT_NE(reader, nullptr);
    EXPECT_TRUE(Test.Launcher->Launched.isEmpty()) << "no other program is asked";
    EXPECT_EQ(ShownWindow("Acrobat Reader - [guide.pdf]"), reader);
    EXPECT_EQ(reader->CurrentPage(), 1);
    EXPECT_EQ(reader->PageCount(), 20);

    ASSERT_TRUE(Keys.SendKeysToWindow("Acrobat Reader - [guide.pdf]", CtrlFive));
    TGoToPageDialog* dialog = reader->GoToPageDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(ShownWindow("Go To Page"), dialog);
    EXPECT_TRUE(dialog->isModal());
    // Two digits and Enter: the dialog closes on the page.
    ASSERT_TRUE(Keys.SendKeysToWindow("Go To Page", "12\r"));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(reader->CurrentPage(), 12);
    EXPECT_EQ(reader->PageLabel->text(), "Page 12 of 20");
    // Scrolled down into the page, the same page again shows its top.
    QScrollBar* scroll = reader->PageView->verticalScrollBar();
    const int top = scroll->value();
    scroll->setValue(top + 40);
    ASSERT_EQ(reader->CurrentPage(), 12);
    ASSERT_TRUE(TypePage("Acrobat Reader - [guide.pdf]", "12\r"));
    EXPECT_EQ(scroll->value(), top);

    // The same book again: the same window, where the next page goes.
    EXPECT_EQ(Open(), reader);
    EXPECT_EQ(Test.App.Reader().Windows().size(), 1);
    ASSERT_TRUE(TypePage("Acrobat Reader - [guide.pdf]", "3\r"));
    EXPECT_EQ(reader->CurrentPage(), 3);
    // The field starts empty each time.
    ASSERT_TRUE(TypePage("Acrobat Reader - [guide.pdf]", "20\r"));
    EXPECT_EQ(reader->CurrentPage(), 20);
}

// The window system makes a new window active only later; the page keys come at once.
TEST_F(ReaderTest, CtrlFiveReachesAReaderThatIsNotYetTheActiveWindow) {
    TReaderWindow* reader = Open();
    ASSERT_NE(reader, nullptr);
    QWidget other;
    other.show();
    other.activateWindow();
    QApplication::setActiveWindow(&other);
    ASSERT_NE(QApplication::activeWindow(), reader);

    QKeyEvent press(QEvent::KeyPress, Qt::Key_5, Qt::ControlModifier);
    QApplication::sendEvent(reader->focusWidget() ? reader->focusWidget() : reader, &press);
    ASSERT_NE(reader->GoToPageDialog(), nullptr);
    EXPECT_TRUE(reader->GoToPageDialog()->isVisible());
    ASSERT_TRUE(Keys.SendKeysToWindow("Go To Page", "7\r"));
    EXPECT_EQ(reader->CurrentPage(), 7);
}

TEST_F(ReaderTest, APageThatIsNotInTheBookIsRefusedWithAMessage) {
    TReaderWindow* reader = Open();
    ASSERT_NE(reader, nullptr);
    reader->GoToPage(5);
    struct TCase {
        QString Typed, Message;
    };
    const QList<TCase> cases = {
        {"0", "There is no page 0 in this book: its pages are 1 to 20."},
        {"21", "There is no page 21 in this book: its pages are 1 to 20."},
        {"140", "There is no page 140 in this book: its pages are 1 to 20."},
        {"-3", "There is no page -3 in this book: its pages are 1 to 20."},
        {"1a", "\"1a\" is not a page number: type a number from 1 to 20."},
        {"", "\"\" is not a page number: type a number from 1 to 20."},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Typed.toStdString());
        ASSERT_TRUE(TypePage("Acrobat Reader - [guide.pdf]", c.Typed + "\r"));
        TGoToPageDialog* dialog = reader->GoToPageDialog();
        EXPECT_TRUE(dialog->isVisible()) << "stays open for another page";
        EXPECT_TRUE(dialog->MessageLabel->isVisible());
        EXPECT_EQ(dialog->MessageLabel->text(), c.Message);
        EXPECT_EQ(reader->CurrentPage(), 5);
        dialog->reject();
    }
    // The refused page is selected: the next one typed replaces it and goes.
    ASSERT_TRUE(TypePage("Acrobat Reader - [guide.pdf]", "99\r"));
    ASSERT_TRUE(reader->GoToPageDialog()->MessageLabel->isVisible());
    ASSERT_TRUE(Keys.SendKeysToWindow("Go To Page", "9\r"));
    EXPECT_EQ(reader->CurrentPage(), 9);
    EXPECT_FALSE(reader->GoToPageDialog()->isVisible());
}

TEST_F(ReaderTest, ABookThatCannotBeReadSaysSoAndTakesNoPage) {
    QFile good(Folder.File("guide.pdf"));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray book = good.readAll();
    Folder.Write("notes.pdf", "Plain text, not a book.\n");
    Folder.Write("torn.pdf", book.left(book.size() / 3));
    // Read as they are, a named pipe would wait for a writer for ever and a device never end.
    Folder.Fifo("pipe.pdf");
    Folder.Link("zero.pdf", "/dev/zero");
    struct TCase {
        QString Name, Reason;
    };
    const QList<TCase> cases = {
        {"missing.pdf", "the file does not exist or cannot be read"},
        {"notes.pdf", "it is not a PDF document, or it is damaged"},
        {"torn.pdf", "it is not a PDF document, or it is damaged"},
        {"pipe.pdf", "it is a named pipe (FIFO)"},
        {"zero.pdf", "it is a device"},
    };
    TWatchdog watchdog("opening books that cannot be read");
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name.toStdString());
        TReaderWindow* reader = Open(c.Name);
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(ShownWindow("Acrobat Reader - [" + c.Name + "]"), reader);
        EXPECT_EQ(reader->ErrorText(),
                  "The book " + Folder.File(c.Name) + " cannot be opened: " + c.Reason + ".");
        EXPECT_TRUE(reader->ErrorLabel->isVisible());
        // Ctrl+5 opens no dialog, so the page keys find no window to go to.
        EXPECT_FALSE(TypePage("Acrobat Reader - [" + c.Name + "]", "2\r"));
        EXPECT_EQ(reader->GoToPageDialog(), nullptr);
        EXPECT_EQ(reader->CurrentPage(), 0);
    }

    // Once the book is there, opening it again reads it in the same window.
    ASSERT_TRUE(QFile::copy(Folder.File("guide.pdf"), Folder.File("missing.pdf")));
    TReaderWindow* reader = Open("missing.pdf");
    EXPECT_EQ(reader->ErrorText(), "");
    ASSERT_TRUE(TypePage("Acrobat Reader - [missing.pdf]", "7\r"));
    EXPECT_EQ(reader->CurrentPage(), 7);
}

} // namespace
