#pragma once

#include <QDialog>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>

class QAction;
class QLabel;
class QLineEdit;
class QPdfDocument;
class QPdfView;

// The reference book reader: PDF documents opened through LaunchFile are shown in a window of
// the program itself, so that keys sent to its window right after the launch reach it at once.

// Whether `file` is a document the program's own reader opens: a PDF, by its name.
bool IsReaderDocument(const QString& file);

// The reader's modal page dialog: a page number and Enter.
class TGoToPageDialog : public QDialog {
    Q_OBJECT
public:
    TGoToPageDialog(int pageCount, QWidget* owner);

    QLineEdit* PageEdit;
    QLabel* MessageLabel; // why the typed page was refused

    // Starts over with an empty field, ready to be typed into.
    void Clear();
    // Goes to the typed page when it is one of the book's; otherwise says why and stays open.
    void Confirm();

signals:
    void PageChosen(int page); // 1 = the first page

private:
    int FPageCount;
};

// One book in one window, titled "Acrobat Reader - [<file name>]": the pages one after another.
class TReaderWindow : public QMainWindow {
    Q_OBJECT
public:
    // `name` is the book's file name as the program knows it, for the title; the file on disk
    // may spell it in another case.
    explicit TReaderWindow(const QString& path, const QString& name = QString());
    ~TReaderWindow() override;

    QString Path() const { return FPath; }
    // (Re)reads the book; a book that cannot be read leaves a message naming it in the window.
    void Load();
    bool Loaded() const;
    // Empty while the book reads fine.
    QString ErrorText() const;

    int PageCount() const;
    int CurrentPage() const; // 1 = the first page; 0 without a book
    void GoToPage(int page);

    // Ctrl+5: the modal "Go To Page" dialog, shown without waiting for it to close so the
    // page can be typed into it. Nothing without a readable book.
    void ShowGoToPage();
    TGoToPageDialog* GoToPageDialog() const { return FGoToPage; }

    QPdfView* PageView;
    QLabel* PageLabel;
    QLabel* ErrorLabel;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void UpdatePageLabel();

    QString FPath;
    QPdfDocument* FDocument;
    QPointer<TGoToPageDialog> FGoToPage;
    QList<QAction*> FBookActions; // what needs a readable book
};

// The open reader windows, one per book; the program's application object owns them.
class TReader {
public:
    TReader() = default;
    TReader(const TReader&) = delete;
    TReader& operator=(const TReader&) = delete;
    ~TReader();

    // Shows the book at `path` in its window, opening one for it when there is none yet;
    // `name` titles a new window (by default the file name of `path`).
    TReaderWindow* Open(const QString& path, const QString& name = QString());
    // The window showing `path`, if one is open.
    TReaderWindow* Window(const QString& path) const;
    QList<TReaderWindow*> Windows() const;

private:
    QList<QPointer<TReaderWindow>> FWindows;
};
