/*
 * Turns help-file text into named topics, finds a topic by name or help context number, reads the
 * viewer's command line, and places the viewer's window. ReadHelpFile resolves the path, reads at
 * most MaxHelpFileSize bytes, decodes strict UTF-8 and drops a byte-order mark before handing the
 * text to ParseHelpFile. ParseHelpFile runs a one-pass TParser that builds THelpTopic records line
 * by line and throws EHelpFileError, naming the file and line, at the first mistake.
 * HelpWindowPlace computes a centred client rectangle, and PlaceHelpWindow applies it. When the
 * frame is not yet known, PlaceHelpWindow leaves a one-shot TFrameFit filter that places the
 * window again once the frame is reported.
 */
#include "helpfile.h"

#include "files.h"
#include "paths.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QStringDecoder>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

// Both keys are matched case-sensitively as prefixes of the trimmed line, and what follows is
// trimmed again, so "context=  7" gives 7.
const QString ContextKey = QStringLiteral("context=");
const QString TitleKey = QStringLiteral("title=");

// The whole name must match and at least one character is needed, so "[]" passes IsTopicLine but
// fails here as "\"\" is not a topic name".
bool ValidTopicName(const QString& name) {
    static const QRegularExpression Pattern(QStringLiteral("^[A-Za-z0-9_.\\-]+$"));
    return Pattern.match(name).hasMatch();
}

// "[Name]" on a line of its own; anything with more brackets is Markdown.
bool IsTopicLine(const QString& line) {
    // "[Intro]" opens a topic, while "[see [x]]" holds two of each bracket and is body text. A
    // link line such as "[a](#b)" does not end in ']'.
    return line.size() >= 2 && line.startsWith(u'[') && line.endsWith(u']') &&
           line.count(u'[') == 1 && line.count(u']') == 1;
}

// The pattern rejects "+5", " 5" and "1.0", and toInt then rejects a value beyond int such as
// "99999999999", so both give nullopt rather than a clipped number.
std::optional<int> WholeNumber(const QString& text) {
    static const QRegularExpression Pattern(QStringLiteral("^-?[0-9]+$"));
    if (!Pattern.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// Drops only leading and trailing lines that are blank after trimming; inner blank lines and each
// line's own indentation stay. Lines that are all blank give an empty string.
QString Trimmed(const QStringList& lines) {
    qsizetype first = 0, last = lines.size();
    while (first < last && lines[first].trimmed().isEmpty())
        ++first;
    while (last > first && lines[last - 1].trimmed().isEmpty())
        --last;
    return lines.mid(first, last - first).join(u'\n');
}

// Only a "# " heading before any other non-blank line counts, and "## x" does not match. Otherwise
// "The_Options_Screen" gives "The Options Screen".
QString TitleOf(const QString& name, const QString& text) {
    for (const QString& line : text.split(u'\n')) {
        if (line.startsWith(QLatin1String("# ")))
            return line.mid(2).trimmed();
        if (!line.trimmed().isEmpty())
            break;
    }
    return QString(name).replace(u'_', u' ');
}

// Single use: the flags, the open topic and its body carry from line to line. Names (lower-cased)
// and Contexts span the whole file to catch duplicates.
class TParser {
public:
    explicit TParser(const QString& fileName) { Result.FileName = fileName; }

    // CRLF files lose their '\r' here, so a topic line still ends in ']'. LineNo is set before
    // each line so Fail reports it 1-based. The closing EndTopic saves the last topic, and a file
    // with only a title and comments throws.
    THelpFile Parse(const QString& text) {
        QStringList lines = text.split(u'\n');
        for (QString& line : lines)
            if (line.endsWith(u'\r'))
                line.chop(1);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            LineNo = int(i) + 1;
            Line(lines[i]);
        }
        EndTopic();
        if (Result.Topics.isEmpty())
            throw EHelpFileError(
                QStringLiteral("The help file \"%1\" holds no topics.").arg(Result.FileName));
        return Result;
    }

private:
    [[noreturn]] void Fail(const QString& what) const {
        throw EHelpFileError(QStringLiteral("The help file \"%1\" has a mistake on line %2: %3.")
                                 .arg(Result.FileName)
                                 .arg(LineNo)
                                 .arg(what));
    }

    // A topic line is checked first, so it also ends the topic before it. Before the first topic,
    // only blank lines, ';' comments and "title=" lines (a later one replaces an earlier one) are
    // allowed. Inside a topic, any line that is not "context=", blank ones included, ends the
    // header for good, and ';' lines there are body text.
    void Line(const QString& line) {
        const QString bare = line.trimmed();
        // Only at the start of a line, so indented Markdown never opens a topic.
        if (!line.startsWith(u' ') && !line.startsWith(u'\t') && IsTopicLine(bare)) {
            StartTopic(bare.mid(1, bare.size() - 2));
            return;
        }
        if (!InTopic) {
            if (bare.isEmpty() || bare.startsWith(u';'))
                return;
            if (bare.startsWith(TitleKey)) {
                Result.Title = bare.mid(TitleKey.size()).trimmed();
                return;
            }
            Fail(QStringLiteral("text before the first topic"));
        }
        if (InHeader && bare.startsWith(ContextKey)) {
            AddContext(bare.mid(ContextKey.size()).trimmed());
            return;
        }
        InHeader = false;
        Body << line;
    }

    // EndTopic runs before the checks, and a bad name then throws. Lower-casing makes "[Intro]"
    // and "[intro]" a duplicate, matching the case-insensitive lookup in Topic.
    void StartTopic(const QString& name) {
        EndTopic();
        if (!ValidTopicName(name))
            Fail(QStringLiteral("\"%1\" is not a topic name").arg(name));
        if (Names.contains(name.toLower()))
            Fail(QStringLiteral("the topic \"%1\" is there twice").arg(name));
        Names.insert(name.toLower());
        Current = THelpTopic{name, {}, {}, {}};
        InTopic = InHeader = true;
    }

    // A context number may appear only once in the whole file, not just once per topic, so Context
    // finds exactly one topic for it.
    void AddContext(const QString& value) {
        const std::optional<int> context = WholeNumber(value);
        if (!context)
            Fail(QStringLiteral("\"%1\" is not a help context number").arg(value));
        if (Contexts.contains(*context))
            Fail(QStringLiteral("the help context %1 is there twice").arg(*context));
        Contexts.insert(*context);
        Current.Contexts << *context;
    }

    // Does nothing before the first topic. Body is cleared so the next topic starts empty.
    void EndTopic() {
        if (!InTopic)
            return;
        Current.Text = Trimmed(Body);
        Current.Title = TitleOf(Current.Name, Current.Text);
        Result.Topics << Current;
        Body.clear();
        InTopic = false;
    }

    THelpFile Result;
    THelpTopic Current;
    QStringList Body;
    QSet<QString> Names;
    QSet<int> Contexts;
    bool InTopic = false, InHeader = false;
    int LineNo = 0;
};

} // namespace

// Linear and case-insensitive; the parser's duplicate check means at most one topic matches.
const THelpTopic& THelpFile::Topic(const QString& name) const {
    for (const THelpTopic& topic : Topics)
        if (topic.Name.compare(name, Qt::CaseInsensitive) == 0)
            return topic;
    throw EHelpFileError(
        QStringLiteral("The help file \"%1\" has no topic \"%2\".").arg(FileName, name));
}

// The first topic listing the number; contexts are unique per file, so there is no ambiguity.
const THelpTopic& THelpFile::Context(int context) const {
    for (const THelpTopic& topic : Topics)
        if (topic.Contexts.contains(context))
            return topic;
    throw EHelpFileError(
        QStringLiteral("The help file \"%1\" has no topic for the help context %2.")
            .arg(FileName)
            .arg(context));
}

THelpFile ParseHelpFile(const QString& text, const QString& fileName) {
    return TParser(fileName).Parse(text);
}

// Messages name the path as given, not the resolved one.
THelpFile ReadHelpFile(const QString& path) {
    const QString resolved = ResolvePath(path);
    // Anything else in the file's place is not missing: the read below says what it is.
    if (!QFileInfo::exists(resolved))
        throw EHelpFileError(QStringLiteral("Cannot find the help file \"%1\".").arg(path));
    QString reason;
    const auto bytes = ReadWholeFile(resolved, MaxHelpFileSize, reason);
    if (!bytes)
        throw EHelpFileError(
            QStringLiteral("Cannot read the help file \"%1\". %2").arg(path, reason));
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(*bytes);
    if (utf8.hasError())
        throw EHelpFileError(
            QStringLiteral("The help file \"%1\" is not a UTF-8 text file.").arg(path));
    // Without this, the invisible mark would start the first line, so "[Topic]" would not be seen
    // as a topic line.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return ParseHelpFile(text, path);
}

// One argument asks for the first topic, two for a topic by name, three for "-context" and a
// number. Four or more give the usage text. For example, {"h.txt", "-context", "102"} gives
// Context 102.
THelpRequest ParseHelpArguments(const QStringList& arguments) {
    const QString usage =
        QStringLiteral("Usage: helpviewer <help file> [<topic> | -context <number>]");
    if (arguments.isEmpty() || arguments[0].isEmpty())
        throw EHelpFileError(QStringLiteral("No help file was named."));
    if (arguments.size() > 3)
        throw EHelpFileError(usage);
    THelpRequest request{arguments[0], {}, std::nullopt};
    if (arguments.size() == 2) {
        request.Topic = arguments[1];
    } else if (arguments.size() == 3) {
        if (arguments[1] != QLatin1String("-context"))
            throw EHelpFileError(usage);
        request.Context = WholeNumber(arguments[2]);
        if (!request.Context)
            throw EHelpFileError(
                QStringLiteral("\"%1\" is not a help context number.").arg(arguments[2]));
    }
    return request;
}

// Example: design 800x600, frame 1/30/1/1 (left/top/right/bottom), area 0,0 1920x1040. Room is
// 1918x1009, so the size stays 800x600 and the outer size is 802x631. The corner is (559, 204)
// after integer halving, so the client rectangle starts at (560, 234). A design 1200 high would
// shrink to 1009.
QRect HelpWindowPlace(const QSize& design, const QMargins& frame, const QRect& available) {
    const QSize room = available.size().shrunkBy(frame);
    const QSize size(std::min(design.width(), room.width()),
                     std::min(design.height(), room.height()));
    const QSize outer = size.grownBy(frame);
    const QPoint corner = available.topLeft() + QPoint((available.width() - outer.width()) / 2,
                                                       (available.height() - outer.height()) / 2);
    return QRect(corner + QPoint(frame.left(), frame.top()), size);
}

namespace {

// The screen's free area in logical pixels. At a fractional scale its edges are rounded to
// the nearest pixel, so a pixel is given up on each side to stay inside the real area.
QRect FreeArea(const QScreen& screen) {
    const QRect area = screen.availableGeometry();
    const qreal ratio = screen.devicePixelRatio();
    // At a ratio of 1.25, an area of 1920x1040 at (0,0) becomes 1918x1038 at (1,1); at 1 or 2 it
    // is unchanged.
    return ratio == std::floor(ratio) ? area : area.adjusted(1, 1, -1, -1);
}

// A window manager tells the frame only once the window is shown: the window is placed again
// then, when its frame does not fit.
class TFrameFit : public QObject {
public:
    // Parented to the window so it dies with it even if no event ever fires. It filters the
    // platform window, which gets the Expose and Move events.
    TFrameFit(QWidget& window, const QSize& design)
        : QObject(&window), FWindow(window), FDesign(design) {
        window.windowHandle()->installEventFilter(this);
    }

protected:
    // Waits for the first Expose or Move that reports a non-null frame, and moves the window only
    // if its framed rectangle leaves the free area. It then removes itself, so it works only once.
    // It returns false, so the event is still delivered.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Expose && event->type() != QEvent::Move)
            return false;
        const QMargins frame = FWindow.windowHandle()->frameMargins();
        if (frame.isNull())
            return false;
        const QRect area = FreeArea(*FWindow.screen());
        if (!area.contains(FWindow.windowHandle()->frameGeometry()))
            FWindow.setGeometry(HelpWindowPlace(FDesign, frame, area));
        deleteLater();
        FWindow.windowHandle()->removeEventFilter(this);
        return false;
    }

private:
    QWidget& FWindow;
    QSize FDesign;
};

} // namespace

// The first placement uses whatever frame is known, possibly none; a null frame leaves a TFrameFit
// to correct it later.
void PlaceHelpWindow(QWidget& window, const QSize& design) {
    // The platform's window, which knows the frame where the platform can tell it beforehand.
    window.winId();
    const QMargins frame = window.windowHandle()->frameMargins();
    window.setGeometry(HelpWindowPlace(design, frame, FreeArea(*window.screen())));
    if (frame.isNull())
        new TFrameFit(window, design);
}
