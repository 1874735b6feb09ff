#include "exhibitwnd.h"

#include "dbcontrols.h"
#include "errors.h"
#include "files.h"
#include "paths.h"
#include "questions.h"
#include "textfiles.h"

#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>

namespace {

constexpr int ShowNormal = 1;

// Far past any screen's picture: a larger file is refused rather than read.
constexpr qint64 MaxBitmapFileSize = 64 * 1024 * 1024;

// Only the bitmap format: other picture formats are not exhibits.
QPixmap LoadBitmap(const QString& path) {
    QString reason;
    const auto bytes = ReadWholeFile(ResolvePath(path), MaxBitmapFileSize, reason);
    if (!bytes)
        throw EPlatformError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, reason));
    const QImage image = QImage::fromData(*bytes, "BMP");
    if (image.isNull())
        throw EPlatformError(QStringLiteral("Bitmap image is not valid"));
    return QPixmap::fromImage(image);
}

// The exhibit's path in the exhibits folder. The name comes from the question table and may
// name a subfolder, written on Windows with '\'; it may only name a file inside the folder.
// Old tables may write "..\" for a folder up; a name like "fig..2.txt" is still a file.
QString ExhibitPath(const QString& folder, const QString& name) {
    static const QRegularExpression Delimiter(QStringLiteral("[\\\\/]"));
    const QStringList parts = name.split(Delimiter);
    const bool absolute = parts.first().isEmpty() || (name.size() >= 2 && name[1] == u':');
    if (absolute || parts.contains(QStringLiteral("..")))
        throw EPlatformError(
            QStringLiteral("Cannot open file \"%1\". The exhibit must lie in the exhibits folder.")
                .arg(name));
    return folder + u'/' + parts.join(u'/');
}

} // namespace

TExhibitWnd::TExhibitWnd(TProgram& program) : TScreen(program, QStringLiteral("ExhibitWnd")) {
    SetBorder(TBorder::Sizeable);
    SetClientSize(628, 429);
    SetCaption(QStringLiteral("Exhibit"));

    Panel1 = MakeControl<QFrame>(this, QStringLiteral("Panel1"), 8, 6, 612, 387);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Memo1 = MakeControl<QPlainTextEdit>(Panel1, QStringLiteral("Memo1"), 1, 1, 610, 385);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Tab leaves the text, so the keyboard reaches Close Exhibit.
    Memo1->setTabChangesFocus(true);
    ScrollBox1 = MakeControl<QScrollArea>(Panel1, QStringLiteral("ScrollBox1"), 1, 1, 610, 385);
    ScrollBox1->setAlignment(Qt::AlignCenter);
    Image1 = MakeControl<QLabel>(nullptr, QStringLiteral("Image1"), 0, 0, 606, 381);
    Image1->setAlignment(Qt::AlignCenter);
    ScrollBox1->setWidget(Image1);
    Button1 = MakeControl<QPushButton>(this, QStringLiteral("Button1"), 545, 399, 75, 25,
                                       QStringLiteral("Close Exhibit"));

    Bind(Button1, &QPushButton::clicked, &TExhibitWnd::Button1Click);
    FormCreate();
}

void TExhibitWnd::FormCreate() {
    SetPlacement(TPlacement::AboveCentre);
}

void TExhibitWnd::FormShow() {
    // A file that cannot be read is reported, and the window still opens with what it holds.
    try {
        LoadExhibit();
    } catch (const EPlatformError& e) {
        App().ShowException(e.Message());
    }
}

void TExhibitWnd::LoadExhibit() {
    const QString name = Program.Questions->ExhibitFile->Text();
    const QString folder = Program.Settings.ExhibitFolder;
    const QString extension = name.right(4).toLower();
    const bool known = extension == QLatin1String(".exe") || extension == QLatin1String(".txt") ||
                       extension == QLatin1String(".bmp");
    if (!known)
        return;
    const QString path = ExhibitPath(folder, name);

    if (extension == QLatin1String(".exe")) {
        Memo1->hide();
        Image1->hide();
        LaunchFile(App(), path, QString(), folder, ShowNormal);
    } else if (extension == QLatin1String(".txt")) {
        Memo1->setPlainText(LoadTextFile(path));
        Memo1->show();
        ScrollBox1->hide();
        Image1->hide();
    } else {
        ScrollBox1->show();
        const QPixmap picture = LoadBitmap(path);
        Image1->setPixmap(picture);
        Image1->resize(picture.size());
        Memo1->hide();
        Image1->show();
    }
}

void TExhibitWnd::Button1Click() {
    Close();
}
