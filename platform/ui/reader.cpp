/*
 * Shows PDF books, one reader window per path, with a modal Go To Page dialog. TReader keeps
 * guarded pointers to the windows it opened; closing a window deletes it, which nulls its entry.
 * Open reuses the window for a path, reloading a book that failed before. Each TReaderWindow
 * stacks a PDF view over an error label, loads its file in Load, enables the book actions only
 * once a book is loaded, and keeps the page label in step with the view's navigator. Pages are
 * numbered from 1 for callers and from 0 in the navigator.
 */
#include "reader.h"

#include "files.h"
#include "paths.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

// Only the suffix is checked, case-insensitively: "BOOK.PDF" counts, whatever the file holds.
bool IsReaderDocument(const QString& file) {
    return file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
}

// ---- Go To Page ---------------------------------------------------------------------------

TGoToPageDialog::TGoToPageDialog(int pageCount, QWidget* owner)
    : QDialog(owner), FPageCount(pageCount) {
    setObjectName(QStringLiteral("GoToPageDialog"));
    setWindowTitle(QStringLiteral("Go To Page"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* prompt = new QLabel(QStringLiteral("Page number (1 to %1):").arg(pageCount), this);
    PageEdit = new QLineEdit(this);
    PageEdit->setObjectName(QStringLiteral("PageEdit"));
    prompt->setBuddy(PageEdit);
    MessageLabel = new QLabel(this);
    MessageLabel->setObjectName(QStringLiteral("MessageLabel"));
    MessageLabel->setWordWrap(true);
    // Hidden until a bad entry; Confirm shows it and Clear hides it again.
    MessageLabel->setStyleSheet(QStringLiteral("color: #a00000"));
    MessageLabel->hide();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    layout->addWidget(prompt);
    layout->addWidget(PageEdit);
    layout->addWidget(MessageLabel);
    layout->addWidget(buttons);
    // Enter in the field is the default button's click.
    connect(buttons, &QDialogButtonBox::accepted, this, &TGoToPageDialog::Confirm);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    setMinimumWidth(260);
}

// The dialog is kept between showings, so the last entry and message are wiped and the field takes
// the focus.
void TGoToPageDialog::Clear() {
    PageEdit->clear();
    MessageLabel->hide();
    PageEdit->setFocus();
}

// With 10 pages, "0" or "12" gives the range message, while "abc", an empty entry and a number too
// big for int give the not-a-number message. The dialog stays open with the entry selected. On
// success it closes before PageChosen, so the window jumps with the dialog gone.
void TGoToPageDialog::Confirm() {
    const QString text = PageEdit->text().trimmed();
    bool number = false;
    const int page = text.toInt(&number);
    if (number && page >= 1 && page <= FPageCount) {
        MessageLabel->hide();
        accept();
        emit PageChosen(page);
        return;
    }
    MessageLabel->setText(
        number ? QStringLiteral("There is no page %1 in this book: its pages are 1 to %2.")
                     .arg(page)
                     .arg(FPageCount)
               : QStringLiteral("\"%1\" is not a page number: type a number from 1 to %2.")
                     .arg(text, QString::number(FPageCount)));
    MessageLabel->show();
    PageEdit->selectAll();
    PageEdit->setFocus();
}

// ---- Reader window ------------------------------------------------------------------------

namespace {

// Used only when the book did not load. Any error not named here reads as not a PDF or damaged.
QString ErrorReason(QPdfDocument::Error error) {
    switch (error) {
    case QPdfDocument::Error::None:
        return {};
    case QPdfDocument::Error::FileNotFound:
        return QStringLiteral("the file does not exist or cannot be read");
    case QPdfDocument::Error::IncorrectPassword:
    case QPdfDocument::Error::UnsupportedSecurityScheme:
        return QStringLiteral("it is protected by a password");
    default:
        return QStringLiteral("it is not a PDF document, or it is damaged");
    }
}

} // namespace

TReaderWindow::TReaderWindow(const QString& path, const QString& name) : FPath(path) {
    setObjectName(QStringLiteral("ReaderWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Acrobat Reader - [") +
                   (name.isEmpty() ? FileNamePart(path) : name) + u']');
    // A page at a readable width, no taller than the screen leaves room for.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // For example, an area of 1920x1040 gives 760x900, and 1366x728 gives 760x655 (728 * 9 / 10
    // rounded down).
    resize(std::min(760, screen.width()), std::min(900, screen.height() * 9 / 10));

    FDocument = new QPdfDocument(this);
    PageView = new QPdfView(this);
    PageView->setObjectName(QStringLiteral("PageView"));
    PageView->setDocument(FDocument);
    PageView->setPageMode(QPdfView::PageMode::MultiPage);
    PageView->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    ErrorLabel = new QLabel(this);
    ErrorLabel->setObjectName(QStringLiteral("ErrorLabel"));
    ErrorLabel->setAlignment(Qt::AlignCenter);
    ErrorLabel->setWordWrap(true);
    ErrorLabel->setMargin(24);
    auto* pages = new QStackedWidget(this);
    pages->addWidget(PageView);
    pages->addWidget(ErrorLabel);
    setCentralWidget(pages);

    auto* tools = addToolBar(QStringLiteral("Pages"));
    tools->setMovable(false);
    QAction* goTo =
        tools->addAction(QStringLiteral("&Go To Page..."), this, &TReaderWindow::ShowGoToPage);
    goTo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_5));
    QAction* previous =
        tools->addAction(style()->standardIcon(QStyle::SP_ArrowUp), QStringLiteral("Previous page"),
                         [this] { GoToPage(CurrentPage() - 1); });
    QAction* next =
        tools->addAction(style()->standardIcon(QStyle::SP_ArrowDown), QStringLiteral("Next page"),
                         [this] { GoToPage(CurrentPage() + 1); });
    previous->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp));
    next->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown));
    tools->addSeparator();
    QAction* zoomToWidth = tools->addAction(QStringLiteral("Zoom to &width"), this, [this] {
        PageView->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    });
    QAction* zoomIn = tools->addAction(QStringLiteral("Zoom in"), this, [this] {
        PageView->setZoomMode(QPdfView::ZoomMode::Custom);
        PageView->setZoomFactor(PageView->zoomFactor() * 1.25);
    });
    QAction* zoomOut = tools->addAction(QStringLiteral("Zoom out"), this, [this] {
        PageView->setZoomMode(QPdfView::ZoomMode::Custom);
        PageView->setZoomFactor(PageView->zoomFactor() / 1.25);
    });
    zoomIn->setShortcut(QKeySequence::ZoomIn);
    zoomOut->setShortcut(QKeySequence::ZoomOut);
    tools->addSeparator();
    PageLabel = new QLabel(this);
    PageLabel->setObjectName(QStringLiteral("PageLabel"));
    tools->addWidget(PageLabel);
    // Enabled or disabled together by Load, depending on whether the book loaded.
    FBookActions = {goTo, previous, next, zoomToWidth, zoomIn, zoomOut};

    connect(PageView->pageNavigator(), &QPdfPageNavigator::currentPageChanged, this,
            &TReaderWindow::UpdatePageLabel);
    // Last, so the view, the labels and the actions all exist when Load sets them.
    Load();
}

TReaderWindow::~TReaderWindow() {
    // The view still moves its pages while the base class deletes it; by then this is no
    // longer a reader window to tell.
    disconnect(PageView->pageNavigator(), nullptr, this, nullptr);
}

// Closing first lets a reload start from nothing. When SpecialFileKind names a kind, nothing is
// loaded and the message gives that kind instead of a document error. A loaded book resets the
// navigator to its start and shows the view.
void TReaderWindow::Load() {
    FDocument->close();
    // The document opens its file by name and would wait for ever on a named pipe.
    const QString kind = SpecialFileKind(FPath);
    if (kind.isEmpty())
        FDocument->load(FPath);
    auto* pages = static_cast<QStackedWidget*>(centralWidget());
    if (Loaded()) {
        PageView->pageNavigator()->clear();
        pages->setCurrentWidget(PageView);
        PageView->setFocus();
    } else {
        ErrorLabel->setText(QStringLiteral("The book %1 cannot be opened: %2.")
                                .arg(FPath, kind.isEmpty() ? ErrorReason(FDocument->error())
                                                           : QStringLiteral("it is ") + kind));
        pages->setCurrentWidget(ErrorLabel);
    }
    for (QAction* action : std::as_const(FBookActions))
        action->setEnabled(Loaded());
    UpdatePageLabel();
}

// A document that is ready but has no pages also counts as not loaded.
bool TReaderWindow::Loaded() const {
    return FDocument->status() == QPdfDocument::Status::Ready && FDocument->pageCount() > 0;
}

QString TReaderWindow::ErrorText() const {
    return Loaded() ? QString() : ErrorLabel->text();
}

int TReaderWindow::PageCount() const {
    return Loaded() ? FDocument->pageCount() : 0;
}

// Numbered from 1; 0 when nothing is loaded.
int TReaderWindow::CurrentPage() const {
    return Loaded() ? PageView->pageNavigator()->currentPage() + 1 : 0;
}

// Out-of-range pages are ignored, so Previous on page 1 (asking for page 0) does nothing. On page
// 3, GoToPage(3) jumps to page 2 and then to page 3; on page 1 it goes by page 2. A one-page book
// skips the extra step.
void TReaderWindow::GoToPage(int page) {
    if (!Loaded() || page < 1 || page > PageCount())
        return;
    QPdfPageNavigator* navigator = PageView->pageNavigator();
    // The view scrolls only when the page changes: scrolled down into the page itself, step off
    // it first so that its top comes back into view.
    if (navigator->currentPage() == page - 1 && PageCount() > 1)
        navigator->jump(page == 1 ? 1 : page - 2, QPointF(), PageView->zoomFactor());
    navigator->jump(page - 1, QPointF(), PageView->zoomFactor());
}

// Created once, lazily, with the page count of that moment, and connected to GoToPage. It is shown
// without exec, so this returns at once; setModal in its constructor keeps it modal.
void TReaderWindow::ShowGoToPage() {
    if (!Loaded())
        return;
    if (!FGoToPage) {
        FGoToPage = new TGoToPageDialog(PageCount(), this);
        connect(FGoToPage, &TGoToPageDialog::PageChosen, this, &TReaderWindow::GoToPage);
    }
    FGoToPage->Clear();
    FGoToPage->show();
    FGoToPage->raise();
    FGoToPage->activateWindow();
}

void TReaderWindow::keyPressEvent(QKeyEvent* event) {
    // The shortcut fires only in the active window, and the window system may not have made a
    // just-opened reader active yet when the page keys arrive.
    if (event->key() == Qt::Key_5 && event->modifiers() == Qt::ControlModifier) {
        ShowGoToPage();
        event->accept();
        return;
    }
    // Every other key takes the main window's usual path.
    QMainWindow::keyPressEvent(event);
}

void TReaderWindow::UpdatePageLabel() {
    PageLabel->setText(
        Loaded() ? QStringLiteral("Page %1 of %2").arg(CurrentPage()).arg(PageCount()) : QString());
}

// ---- The open windows ---------------------------------------------------------------------

TReader::~TReader() {
    // Windows closed earlier were deleted on close and read as null here; deleting null does
    // nothing.
    for (const QPointer<TReaderWindow>& window : std::as_const(FWindows))
        delete window.data();
}

// Paths are compared as exact strings, so "a.pdf" and "./a.pdf" get separate windows.
TReaderWindow* TReader::Window(const QString& path) const {
    for (const QPointer<TReaderWindow>& window : FWindows)
        if (window && window->Path() == path)
            return window;
    return nullptr;
}

QList<TReaderWindow*> TReader::Windows() const {
    QList<TReaderWindow*> open;
    for (const QPointer<TReaderWindow>& window : FWindows)
        if (window)
            open << window;
    return open;
}

// Closed windows' null entries are pruned only when a new window is added. A minimised window is
// restored rather than just shown, and both cases are raised and activated.
TReaderWindow* TReader::Open(const QString& path, const QString& name) {
    TReaderWindow* window = Window(path);
    if (window) {
        // A book that could not be read may be there by now.
        if (!window->Loaded())
            window->Load();
    } else {
        FWindows.removeAll(nullptr);
        window = new TReaderWindow(path, name);
        FWindows << window;
    }
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->raise();
    window->activateWindow();
    return window;
}
