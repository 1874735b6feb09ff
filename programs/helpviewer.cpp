// The help viewer: shows a topic of one of our help files (see helpfile.h) with the file's
// contents beside it. The editions start it for their Help buttons:
//   helpviewer <help file> [<topic> | -context <number>]

#include "helpfile.h"

#include <QApplication>
#include <QListWidget>
#include <QMainWindow>
#include <QSplitter>
#include <QStyle>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>

namespace {

class THelpWindow : public QMainWindow {
public:
    THelpWindow() {
        setObjectName(QStringLiteral("HelpWindow"));
        auto* tools = addToolBar(QStringLiteral("Navigation"));
        tools->setMovable(false);
        tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        // Back and Forward walk this window's own History rather than the browser's, because the
        // browser never opens links itself.
        BackAction = tools->addAction(style()->standardIcon(QStyle::SP_ArrowBack),
                                      QStringLiteral("&Back"), [this] { Step(-1); });
        ForwardAction = tools->addAction(style()->standardIcon(QStyle::SP_ArrowForward),
                                         QStringLiteral("&Forward"), [this] { Step(+1); });
        BackAction->setShortcut(QKeySequence::Back);
        ForwardAction->setShortcut(QKeySequence::Forward);

        auto* splitter = new QSplitter(this);
        Contents = new QListWidget(splitter);
        Contents->setObjectName(QStringLiteral("Contents"));
        Text = new QTextBrowser(splitter);
        Text->setObjectName(QStringLiteral("Text"));
        // With links left unopened, every click reaches Follow through anchorClicked, and the
        // browser never loads the target on its own.
        Text->setOpenLinks(false);
        Text->document()->setDocumentMargin(12);
        // Only the text pane takes extra width when the window grows; the contents list keeps its
        // size.
        splitter->setStretchFactor(1, 1);
        splitter->setSizes({260, 580});
        setCentralWidget(splitter);

        // Both signals lead to Go. A click that also activates the item shows the topic once,
        // because Go ignores the topic already on show.
        connect(Contents, &QListWidget::itemActivated, this,
                [this](QListWidgetItem* item) { Go(item->data(Qt::UserRole).toString()); });
        connect(Contents, &QListWidget::itemClicked, this,
                [this](QListWidgetItem* item) { Go(item->data(Qt::UserRole).toString()); });
        connect(Text, &QTextBrowser::anchorClicked, this, &THelpWindow::Follow);
        // History is empty and Position is -1 here, so both buttons start disabled.
        UpdateActions();
    }

    // Each contents item keeps its topic's name under Qt::UserRole, which Show matches to select
    // the row. The first topic comes from the context number when one is given, otherwise the
    // named topic, otherwise the file's first topic.
    void Open(const THelpRequest& request) {
        try {
            File = ReadHelpFile(request.File);
        } catch (const EHelpFileError& error) {
            // If the file cannot be read, no contents are listed and the window shows only the
            // message.
            ShowMessage(error.Message());
            return;
        }
        for (const THelpTopic& topic : File.Topics) {
            auto* item = new QListWidgetItem(topic.Title, Contents);
            item->setData(Qt::UserRole, topic.Name);
        }
        try {
            const THelpTopic& first = request.Context           ? File.Context(*request.Context)
                                      : request.Topic.isEmpty() ? File.Topics.first()
                                                                : File.Topic(request.Topic);
            Go(first.Name);
        } catch (const EHelpFileError& error) {
            ShowMessage(error.Message());
        }
    }

    // Can be called before any file is read. It leaves History and the buttons untouched, and
    // hides the contents list when no topics were loaded.
    void ShowMessage(const QString& message) {
        setWindowTitle(File.Title.isEmpty() ? QStringLiteral("Help") : File.Title);
        Contents->setVisible(!File.Topics.isEmpty());
        Contents->clearSelection();
        Text->setHtml(
            QStringLiteral("<h3>Help cannot be shown</h3><p>%1</p>").arg(message.toHtmlEscaped()));
    }

private:
    // Only links to other topics are followed: a help file never starts anything.
    void Follow(const QUrl& url) {
        // Any link with a scheme is dropped. A bare name or "#name" stays: for "#Intro" the path
        // is empty, so the fragment "Intro" is taken.
        if (!url.scheme().isEmpty())
            return;
        const QString name = url.path().isEmpty() ? url.fragment() : url.path();
        if (!name.isEmpty())
            Go(name);
    }

    void Go(const QString& name) {
        // The current topic is compared without case, so asking again for the topic on show does
        // nothing.
        if (Position >= 0 && History[Position].compare(name, Qt::CaseInsensitive) == 0)
            return;
        try {
            Show(File.Topic(name));
        } catch (const EHelpFileError& error) {
            // If the topic is not found, History and Position stay as they were.
            ShowMessage(error.Message());
            return;
        }
        // Going somewhere new drops the forward entries. With History [A, B, C] at Position 0,
        // Go(D) leaves [A, D] at Position 1.
        History.resize(Position + 1);
        History << name;
        Position = int(History.size()) - 1;
        UpdateActions();
    }

    void Step(int delta) {
        const int to = Position + delta;
        // Steps past either end are ignored. Every name in History was already found once by Go.
        if (to < 0 || to >= History.size())
            return;
        Position = to;
        Show(File.Topic(History[Position]));
        UpdateActions();
    }

    void Show(const THelpTopic& topic) {
        Text->setMarkdown(topic.Text);
        const QString file = File.Title.isEmpty() ? QStringLiteral("Help") : File.Title;
        setWindowTitle(file + QStringLiteral(" - ") + topic.Title);
        for (int row = 0; row < Contents->count(); ++row)
            if (Contents->item(row)->data(Qt::UserRole).toString() == topic.Name)
                Contents->setCurrentRow(row);
    }

    void UpdateActions() {
        BackAction->setEnabled(Position > 0);
        ForwardAction->setEnabled(Position + 1 < History.size());
    }

    THelpFile File;
    QListWidget* Contents;
    QTextBrowser* Text;
    QAction *BackAction, *ForwardAction;
    QStringList History;
    // Index in History of the topic on show; it is -1 until the first Go succeeds.
    int Position = -1;
};

} // namespace

int main(int argc, char** argv) {
    // Our arguments are read here and never handed to Qt, so a file or topic name that
    // looks like one of Qt's own options is still taken as a name.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // Qt is given only the program name, so it parses none of the user's arguments.
    int qtArgc = 1;
    QApplication qtApplication(qtArgc, argv);

    THelpWindow window;
    // Argument errors also end up as a message in the window, so a window is shown in every case.
    try {
        window.Open(ParseHelpArguments(arguments));
    } catch (const EHelpFileError& error) {
        window.ShowMessage(error.Message());
    }
    PlaceHelpWindow(window, QSize(840, 560));
    window.show();
    return qtApplication.exec();
}
