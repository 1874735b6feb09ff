// Writes the bundled sample test into the program folder:
//   makesample <sample source folder> <output folder>
// The questions and settings are kept as text in the source folder; the exhibit
// pictures and the logos are drawn here, so that no binary file is kept in the tree.

#include "bookwriter.h"
#include "tablewriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QMap>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QStringList>
#include <cstdio>
#include <exception>
#include <stdexcept>

namespace {

// Names every file and folder that is read and written: ev101.ini, ev101.questions.txt, ev101.dbf,
// ev101.pdf and the EX101 exhibit folder.
const QString TestId = QStringLiteral("101");

// main catches the exception, prints the text and exits with 1. Files already written by then stay
// in place.
[[noreturn]] void Fail(const QString& what) {
    throw std::runtime_error(what.toStdString());
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        Fail("cannot read " + path);
    return f.readAll();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // A short write fails just as a failed open does.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        Fail("cannot write " + path);
}

// --- Settings ---------------------------------------------------------------------------

// The objective names of the settings file, checked for a count that matches its list.
QStringList ReadObjectives(const QString& iniText, const QString& iniName) {
    // Tracks the current "[...]" section. Only "key=value" lines inside the section named exactly
    // "Objectives" are used, and lines outside it are skipped.
    QString section;
    int count = -1;
    QMap<int, QString> names;
    for (const QString& raw : iniText.split('\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith('[') && line.endsWith(']')) {
            section = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (section != "Objectives" || eq < 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        static const QRegularExpression objectiveKey("^Objective(\\d+)$");
        if (key == "ObjectiveCount")
            count = value.toInt();
        else if (const auto m = objectiveKey.match(key); m.hasMatch())
            names.insert(m.captured(1).toInt(), value);
    }
    QStringList result;
    // Every number from 0 to count-1 needs a non-empty name, and the names come out in number
    // order. Without an ObjectiveCount line, count stays -1, this loop does nothing, and the check
    // below fails.
    for (int i = 0; i < count; ++i) {
        if (names.value(i).isEmpty())
            Fail(QStringLiteral("%1: Objective%2 is missing").arg(iniName).arg(i));
        result << names.value(i);
    }
    // Catches extra entries too. Objective0 to Objective2 with ObjectiveCount=2 passes the loop
    // but fails here, because the map holds 3 names.
    if (count < 1 || names.size() != count)
        Fail(iniName + ": ObjectiveCount does not match the listed objectives");
    return result;
}

// --- Questions --------------------------------------------------------------------------

struct TTopic {
    // All three are kept as text. ParseQuestions has already checked that Help and Page read as
    // integers.
    QString Name, Help, Page;
};

// Line is the line of the question's first key and is used in every later message about it.
// Answers[0..4] hold answers a to e. Correct holds the letters with spaces removed, so "A C"
// becomes "AC".
struct TQuestion {
    int Line = 0;
    QString Objective, Question, Feedback, SelectNote, Chapter, ExhibFile, Correct;
    QString Answers[5];
    QList<TTopic> Topics;
    bool Brisquet = false;
};

// Memo texts keep their line breaks the Windows way.
const QStringList MultiLineKeys = {"question", "a", "b", "c", "d", "e", "feedback"};

// Questions are blocks of "key: value" lines separated by blank lines. A "#" in the first column
// marks a comment. A line starting with two spaces continues the last multi-line key after a
// "\r\n", and a continuation of just "." adds an empty line. For example, "question: First", "
// .", "  Second" gives "First\r\n\r\nSecond".
QList<TQuestion> ParseQuestions(const QString& text, const QString& fileName) {
    QList<TQuestion> questions;
    TQuestion current;
    QStringList seen;
    QString lastKey;
    int lineNo = 0;
    auto where = [&] { return QStringLiteral("%1:%2: ").arg(fileName).arg(lineNo); };
    // A block that produced no key, such as repeated blank lines, adds no question. Clearing
    // lastKey makes a continuation line right after a blank line fail.
    auto finish = [&] {
        if (!seen.isEmpty())
            questions << current;
        current = TQuestion();
        seen.clear();
        lastKey.clear();
    };

    for (QString line : text.split('\n')) {
        ++lineNo;
        // Files with Windows line ends parse the same as files with plain ones.
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.startsWith('#'))
            continue;
        // This check comes before the indentation test, so a line of nothing but spaces ends the
        // block.
        if (line.trimmed().isEmpty()) {
            finish();
            continue;
        }
        if (line.startsWith("  ")) {
            if (!MultiLineKeys.contains(lastKey))
                Fail(where() + "only questions, answers and feedback run over several lines");
            QString more = line.mid(2);
            if (more == ".")
                more.clear();
            // Any other lastKey that reaches here is one of "a" to "e", so the index runs from 0
            // to 4.
            QString& value = lastKey == "question"   ? current.Question
                             : lastKey == "feedback" ? current.Feedback
                                                     : current.Answers[lastKey[0].unicode() - 'a'];
            value += "\r\n" + more;
            continue;
        }
        const qsizetype colon = line.indexOf(':');
        // Fails when there is no colon, or when the colon comes first and leaves the key empty.
        if (colon <= 0)
            Fail(where() + "expected \"key: value\"");
        const QString key = line.left(colon).trimmed();
        const QString value = line.mid(colon + 1).trimmed();
        if (seen.isEmpty())
            current.Line = lineNo;
        // "topic" is the only key that may repeat, up to three times; any other repeated key
        // fails.
        if (key != "topic" && seen.contains(key))
            Fail(where() + "'" + key + "' given twice");
        seen << key;
        lastKey = key;

        if (key == "objective")
            current.Objective = value;
        else if (key == "question")
            current.Question = value;
        else if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'e')
            current.Answers[key[0].unicode() - 'a'] = value;
        else if (key == "correct")
            current.Correct = QString(value).remove(' ');
        else if (key == "feedback")
            current.Feedback = value;
        else if (key == "selectnote")
            current.SelectNote = value;
        else if (key == "chapter")
            current.Chapter = value;
        else if (key == "exhibfile")
            current.ExhibFile = value;
        else if (key == "brisquet") {
            if (value != "yes" && value != "no")
                Fail(where() + "brisquet is \"yes\" or \"no\"");
            current.Brisquet = value == "yes";
        } else if (key == "topic") {
            // For example, "Subnetting | 120 | 4". The entry needs exactly three parts, and the
            // last two must read as integers. The trimmed texts are stored as given.
            const QStringList parts = value.split('|');
            bool helpOk = false, pageOk = false;
            if (parts.size() == 3) {
                parts[1].trimmed().toInt(&helpOk);
                parts[2].trimmed().toInt(&pageOk);
            }
            if (!helpOk || !pageOk)
                Fail(where() + "a topic is \"name | help context | page\"");
            if (current.Topics.size() == 3)
                Fail(where() + "at most three topics");
            current.Topics << TTopic{parts[0].trimmed(), parts[1].trimmed(), parts[2].trimmed()};
        } else
            Fail(where() + "unknown key '" + key + "'");
    }
    // Adds the last block when the file does not end with a blank line.
    finish();
    return questions;
}

// Refuses what the program would show wrongly or never draw.
void CheckQuestion(const TQuestion& q, const QStringList& objectives, const QStringList& exhibits,
                   const QString& fileName) {
    const QString where = QStringLiteral("%1:%2: ").arg(fileName).arg(q.Line);
    // The objective must equal one of the listed names exactly.
    if (!objectives.contains(q.Objective))
        Fail(where + "objective '" + q.Objective + "' is not listed in the settings file");
    if (q.Question.isEmpty())
        Fail(where + "no question text");
    if (q.Correct.isEmpty())
        Fail(where + "no correct answer");
    for (QChar letter : q.Correct) {
        // Only the capital letters A to E count, and each needs answer text. A lowercase "a" gives
        // 32 and fails.
        const int i = letter.unicode() - 'A';
        if (i < 0 || i > 4 || q.Answers[i].isEmpty())
            Fail(where + "correct answer " + letter + " has no text");
    }
    // Answers must fill from a onward. a, b, c passes; a, c fails at c.
    for (int i = 1; i < 5; ++i)
        if (!q.Answers[i].isEmpty() && q.Answers[i - 1].isEmpty())
            Fail(where + "answers must not leave a gap");
    // Exhibits are the two drawn pictures plus the .txt files copied from the source folder.
    if (!q.ExhibFile.isEmpty() && !exhibits.contains(q.ExhibFile))
        Fail(where + "no exhibit named " + q.ExhibFile);
}

// The field order must match RecordOf value for value. M is a memo, L a one-character logical, C
// text of the given width and N a number five wide.
QList<TDbfFieldDef> QuestionFields() {
    QList<TDbfFieldDef> f;
    f << TDbfFieldDef{"QUESTION", 'M'};
    for (const char* n : {"ANSWERA", "ANSWERB", "ANSWERC", "ANSWERD", "ANSWERE"})
        f << TDbfFieldDef{n, 'M'};
    for (const char* n : {"CHECKA", "CHECKB", "CHECKC", "CHECKD", "CHECKE"})
        f << TDbfFieldDef{n, 'L', 1};
    f << TDbfFieldDef{"OBJECTIVE", 'C', 40} << TDbfFieldDef{"EXHIBFILE", 'C', 20};
    for (const char* n : {"TOPIC1", "TOPIC2", "TOPIC3"})
        f << TDbfFieldDef{n, 'C', 40};
    for (const char* n : {"TOP1HELP", "TOP2HELP", "TOP3HELP"})
        f << TDbfFieldDef{n, 'N', 5};
    for (const char* n : {"TOP1ACROPG", "TOP2ACROPG", "TOP3ACROPG"})
        f << TDbfFieldDef{n, 'N', 5};
    f << TDbfFieldDef{"CHAPTER", 'C', 60} << TDbfFieldDef{"FEEDBACK", 'M'}
      << TDbfFieldDef{"SELECTNOTE", 'C', 30} << TDbfFieldDef{"BRISQUET", 'L', 1};
    return f;
}

TDbfRecord RecordOf(const TQuestion& q) {
    QStringList v;
    v << q.Question;
    for (const QString& a : q.Answers)
        v << a;
    for (const char* letter : {"A", "B", "C", "D", "E"})
        v << (q.Correct.contains(letter) ? "T" : "F");
    v << q.Objective << q.ExhibFile;
    // Fewer than three topics leave the remaining TOPIC, HELP and ACROPG fields empty.
    for (int i = 0; i < 3; ++i)
        v << (i < q.Topics.size() ? q.Topics[i].Name : QString());
    for (int i = 0; i < 3; ++i)
        v << (i < q.Topics.size() ? q.Topics[i].Help : QString());
    for (int i = 0; i < 3; ++i)
        v << (i < q.Topics.size() ? q.Topics[i].Page : QString());
    v << q.Chapter << q.Feedback << q.SelectNote << (q.Brisquet ? "T" : "F");
    return TDbfRecord{v};
}

// The writer cuts long texts and turns unknown letters into '?': catch both here.
void CheckEncoding(const TDbfRecord& r, const QList<TDbfFieldDef>& fields, int line,
                   const QString& fileName) {
    for (int i = 0; i < fields.size(); ++i) {
        const QString& text = r.Values[i];
        // Uses driver 0, the same as table.LanguageDriver in MakeSample. A value that already
        // holds '?' passes only when encoding adds no more of them.
        const QByteArray bytes = EncodeForDriver(text, 0);
        const QString where =
            QStringLiteral("%1:%2: %3 ").arg(fileName).arg(line).arg(fields[i].Name);
        if (bytes.count('?') != text.count('?'))
            Fail(where + "holds a letter that code page 437 lacks");
        // Length is measured in encoded bytes and checked only for C and N fields; memos get no
        // limit here.
        if ((fields[i].Type == 'C' || fields[i].Type == 'N') && bytes.size() > fields[i].Length)
            Fail(where + QStringLiteral("is longer than %1 characters").arg(fields[i].Length));
    }
}

// --- Pictures ---------------------------------------------------------------------------

QFont Font(int pixelSize, bool bold = false) {
    // Pixel sizes keep the text the same size in the image whatever the screen's resolution.
    QFont f("DejaVu Sans");
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

void Save(const QImage& image, const QString& path) {
    if (!image.save(path, "BMP"))
        Fail("cannot write " + path);
}

// A badge filling the whole logo place: gradient, a light inner frame, a word and a line.
void DrawLogo(const QString& path, const QString& word, const QString& line, QColor top,
              QColor bottom) {
    // The image is 89 by 81 pixels. The frame sits 4.5 pixels in on every side: 4.5 + 80 + 4.5 =
    // 89 and 4.5 + 72 + 4.5 = 81.
    QImage image(89, 81, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, 81);
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    p.fillRect(image.rect(), fill);
    p.setPen(QPen(QColor(255, 255, 255, 150), 1.5));
    p.drawRoundedRect(QRectF(4.5, 4.5, 80, 72), 8, 8);

    // Three linked nodes: the network the badge is about.
    p.setPen(QPen(Qt::white, 1.5));
    // The middle node sits at x 44.5, the centre of the 89-pixel width, and the outer two are 14.5
    // to either side.
    const QPointF nodes[3] = {{30, 20}, {44.5, 13}, {59, 20}};
    p.drawLine(nodes[0], nodes[1]);
    p.drawLine(nodes[1], nodes[2]);
    p.setBrush(Qt::white);
    for (const QPointF& n : nodes)
        p.drawEllipse(n, 3, 3);

    p.setPen(Qt::white);
    // Words longer than three letters get a smaller font: "NET+" gets 21 pixels, "LAB" and "PRO"
    // get 24.
    p.setFont(Font(word.size() > 3 ? 21 : 24, true));
    p.drawText(QRect(0, 24, 89, 32), Qt::AlignCenter, word);
    p.setFont(Font(9, true));
    p.drawText(QRect(0, 56, 89, 14), Qt::AlignCenter, line);
    p.end();
    Save(image, path);
}

// Leaves pen, brush and font changed on the painter; every caller sets its own before drawing
// again.
void DrawBox(QPainter& p, const QRect& r, const QString& label, QColor fill) {
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(fill);
    p.drawRoundedRect(r, 5, 5);
    p.setPen(Qt::white);
    p.setFont(Font(13, true));
    p.drawText(r, Qt::AlignCenter, label);
}

// y is the baseline of the first line, and each further line sits 16 pixels lower for the 12-pixel
// font.
void DrawLines(QPainter& p, int x, int y, const QStringList& lines) {
    p.setPen(Qt::black);
    p.setFont(Font(12));
    for (const QString& s : lines) {
        p.drawText(x, y, s);
        y += 16;
    }
}

// Two LANs behind one router; PC-B's gateway does not match the router's address.
void DrawTopology(const QString& path) {
    QImage image(560, 360, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // The links are drawn before the shapes so that the shapes cover their ends.
    p.setPen(QPen(QColor(60, 60, 60), 2));
    p.drawLine(280, 60, 280, 110);  // Internet to R1
    p.drawLine(262, 140, 140, 200); // R1 to SW1
    p.drawLine(298, 140, 420, 200); // R1 to SW2
    p.drawLine(140, 230, 140, 270); // SW1 to PC-A
    p.drawLine(420, 230, 420, 270); // SW2 to PC-B

    QPainterPath cloud;
    // Winding fill and simplified() merge the four overlapping ellipses into one outline, so no
    // inner edges show.
    cloud.setFillRule(Qt::WindingFill);
    for (const QRectF& r : {QRectF(215, 20, 60, 38), QRectF(245, 6, 70, 46),
                            QRectF(290, 18, 60, 40), QRectF(235, 28, 90, 34)})
        cloud.addEllipse(r);
    p.setPen(QPen(QColor(90, 110, 140), 1.5));
    p.setBrush(QColor(225, 235, 248));
    p.drawPath(cloud.simplified());
    p.setPen(Qt::black);
    p.setFont(Font(12, true));
    p.drawText(QRect(215, 14, 135, 46), Qt::AlignCenter, "Internet");

    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(QColor(0, 110, 120));
    // R1 spans y 105 to 145. The links from (262,140) and (298,140) start inside its lower half,
    // and the line from the Internet ends inside its top.
    p.drawEllipse(QPoint(280, 125), 32, 20);
    p.setPen(Qt::white);
    p.setFont(Font(13, true));
    p.drawText(QRect(248, 105, 64, 40), Qt::AlignCenter, "R1");

    DrawBox(p, QRect(100, 200, 80, 30), "SW1", QColor(40, 80, 150));
    DrawBox(p, QRect(380, 200, 80, 30), "SW2", QColor(40, 80, 150));
    DrawBox(p, QRect(100, 270, 80, 30), "PC-A", QColor(90, 90, 90));
    DrawBox(p, QRect(380, 270, 80, 30), "PC-B", QColor(90, 90, 90));

    DrawLines(p, 22, 150, {"G0/0", "192.168.10.1/24"});
    DrawLines(p, 412, 150, {"G0/1", "192.168.20.1/24"});
    DrawLines(p, 40, 318, {"IP 192.168.10.25/24", "Gateway 192.168.10.1"});
    DrawLines(p, 320, 318, {"IP 192.168.20.40/24", "Gateway 192.168.20.254"});
    p.end();
    Save(image, path);
}

// Three access points in a row; the cells of AP2 and AP3 overlap on the same channel.
void DrawChannels(const QString& path) {
    QImage image(520, 280, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::black);
    p.setFont(Font(13, true));
    p.drawText(QRect(0, 6, 520, 22), Qt::AlignCenter, "Wireless site survey, 2.4 GHz band");

    struct TCell {
        int X;
        QString Name, Channel;
        QColor Colour;
    };
    const TCell cells[3] = {{130, "AP1", "Channel 1", QColor(40, 120, 200)},
                            {260, "AP2", "Channel 6", QColor(220, 120, 30)},
                            {390, "AP3", "Channel 6", QColor(220, 120, 30)}};
    // All circles are drawn before any label, so no circle covers a label.
    for (const TCell& c : cells) {
        QColor soft = c.Colour;
        // The translucent fill makes the overlapping parts look darker. The centres are 130 apart
        // and each radius is 95, so neighbours overlap by 60 pixels.
        soft.setAlpha(70);
        p.setPen(QPen(c.Colour, 2));
        p.setBrush(soft);
        p.drawEllipse(QPoint(c.X, 150), 95, 95);
    }
    for (const TCell& c : cells) {
        p.setPen(Qt::black);
        p.setBrush(QColor(60, 60, 60));
        p.drawRect(c.X - 14, 140, 28, 12);
        p.setFont(Font(13, true));
        p.drawText(QRect(c.X - 50, 112, 100, 24), Qt::AlignCenter, c.Name);
        p.setFont(Font(12));
        p.drawText(QRect(c.X - 50, 156, 100, 24), Qt::AlignCenter, c.Channel);
    }
    p.end();
    Save(image, path);
}

// --- Reference book ---------------------------------------------------------------------

// The book the topics point at: a title page, then per chapter a page with its heading and
// one page per topic. The pages come from the questions' chapter references ("Chapter 1:
// Models (pages 2-7)", the heading on its first page) and topics, which must agree: every
// page holds exactly one heading.
void WriteSampleBook(const QString& path, const QString& testName,
                     const QList<TQuestion>& questions, const QString& questionsName) {
    // "Chapter 1: Models (pages 2-7)" gives heading "Chapter 1: Models", first page 2 and last
    // page 7.
    static const QRegularExpression chapterRef("^(.+) \\(pages (\\d+)-(\\d+)\\)$");
    QMap<int, QString> headings;
    QMap<int, int> chapterEnds; // a chapter's first page: its last one
    auto place = [&](int page, const QString& heading, int line) {
        // Page 1 is the title page, so placed pages start at 2. The same heading may be placed on
        // a page twice, but a different heading on the same page fails.
        if (page < 2 || (headings.contains(page) && headings[page] != heading))
            Fail(QStringLiteral("%1:%2: page %3 cannot hold \"%4\"")
                     .arg(questionsName)
                     .arg(line)
                     .arg(page)
                     .arg(heading));
        headings[page] = heading;
    };
    for (const TQuestion& q : questions) {
        const auto m = chapterRef.match(q.Chapter);
        if (!m.hasMatch())
            Fail(QStringLiteral("%1:%2: a chapter is \"<heading> (pages <first>-<last>)\"")
                     .arg(questionsName)
                     .arg(q.Line));
        place(m.captured(2).toInt(), m.captured(1), q.Line);
        // A later question whose chapter starts on the same page overwrites that chapter's last
        // page.
        chapterEnds[m.captured(2).toInt()] = m.captured(3).toInt();
        for (const TTopic& topic : q.Topics)
            place(topic.Page.toInt(), topic.Name, q.Line);
    }
    // The highest placed page sets the count. Every page from 2 up to it must carry a heading, so
    // a gap fails below.
    const int pageCount = headings.isEmpty() ? 1 : headings.lastKey();
    // The title page comes first, so pages[n - 1] holds page n.
    QList<TBookPage> pages = {{testName, "Reference book of the sample test.\n\nContents:\n"}};
    for (int page = 2; page <= pageCount; ++page) {
        if (!headings.contains(page))
            Fail(QStringLiteral("%1: no chapter or topic is on page %2 of the book")
                     .arg(questionsName)
                     .arg(page));
        // A page that starts no chapter is a topic page with a fixed text.
        if (!chapterEnds.contains(page)) {
            pages << TBookPage{headings[page], "The questions of the sample test on " +
                                                   headings[page] + " send Goto to this page."};
            continue;
        }
        QString contents = QStringLiteral("Topics of this chapter:\n");
        // For a chapter on pages 2-4 with topics on 3 and 4, page 2 lists both topic pages and the
        // title page gains one line for page 2. The range is cut at the last page that exists.
        for (int topic = page + 1; topic <= chapterEnds[page] && topic <= pageCount; ++topic)
            contents += QStringLiteral("%1, page %2\n").arg(headings.value(topic)).arg(topic);
        pages.first().Text += QStringLiteral("%1, page %2\n").arg(headings[page]).arg(page);
        pages << TBookPage{headings[page], contents};
    }
    if (!WriteBook(path, testName, pages))
        Fail("cannot write " + path);
}

// --- Main -------------------------------------------------------------------------------

void MakeSample(const QString& sourceDir, const QString& outDir) {
    // Order of work: exhibit folder, settings, text exhibits, pictures, questions into the table,
    // settings copy, book, logos. The first failure stops the run and leaves everything written so
    // far.
    const QDir source(sourceDir);
    QDir out(outDir);
    const QString exhibitDir = "EX" + TestId;
    if (!out.mkpath(exhibitDir))
        Fail("cannot create " + out.filePath(exhibitDir));

    const QString iniName = "ev" + TestId + ".ini";
    const QString iniText = QString::fromUtf8(ReadAll(source.filePath(iniName)));
    const QStringList objectives = ReadObjectives(iniText, iniName);

    // Text exhibits are kept as they are, with the Windows line ends.
    QStringList exhibits = {"topology.bmp", "channels.bmp"};
    const QDir sourceExhibits(source.filePath(exhibitDir));
    // Only .txt files are taken, in name order.
    for (const QString& name : sourceExhibits.entryList({"*.txt"}, QDir::Files, QDir::Name)) {
        QByteArray text = ReadAll(sourceExhibits.filePath(name));
        // CRLF is turned into LF first so that the second replace cannot produce "\r\r\n". Mixed
        // line ends all come out as CRLF.
        text.replace("\r\n", "\n").replace("\n", "\r\n");
        WriteAll(out.filePath(exhibitDir + "/" + name), text);
        exhibits << name;
    }
    DrawTopology(out.filePath(exhibitDir + "/topology.bmp"));
    DrawChannels(out.filePath(exhibitDir + "/channels.bmp"));

    const QString questionsName = "ev" + TestId + ".questions.txt";
    const QList<TQuestion> questions =
        ParseQuestions(QString::fromUtf8(ReadAll(source.filePath(questionsName))), questionsName);
    TDbfTableSpec table;
    table.Fields = QuestionFields();
    table.Memo = TMemoKind::DBase3;
    // Must stay equal to the driver that CheckEncoding passes to EncodeForDriver.
    table.LanguageDriver = 0;
    for (const TQuestion& q : questions) {
        // Every question is checked before the table is written, so one bad question means no .dbf
        // at all.
        CheckQuestion(q, objectives, exhibits, questionsName);
        table.Records << RecordOf(q);
        CheckEncoding(table.Records.last(), table.Fields, q.Line, questionsName);
    }
    WriteDbf(out.filePath("ev" + TestId + ".dbf"), table);
    WriteIniText(out.filePath(iniName), iniText);
    // Matches a "Test Name=" line anywhere in the settings, whatever its section.
    static const QRegularExpression testNameLine("^Test Name=(.*)$",
                                                 QRegularExpression::MultilineOption);
    WriteSampleBook(out.filePath("ev" + TestId + ".pdf"),
                    testNameLine.match(iniText).captured(1).trimmed(), questions, questionsName);

    DrawLogo(out.filePath("Logo1.bmp"), "NET+", "SAMPLE TEST", QColor(24, 150, 160),
             QColor(8, 80, 92));
    DrawLogo(out.filePath("Logo2.bmp"), "LAB", "HANDS-ON", QColor(60, 110, 190),
             QColor(24, 52, 110));
    DrawLogo(out.filePath("Logo3.bmp"), "PRO", "EXAM PREP", QColor(230, 150, 40),
             QColor(160, 88, 10));

    std::printf("makesample: %d questions, %d objectives written to %s\n", int(questions.size()),
                int(objectives.size()), qPrintable(QDir::toNativeSeparators(outDir)));
}

} // namespace

int main(int argc, char** argv) {
    // Drawing text needs the font database of a GUI application, not a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The arguments include the program name. Exit codes: 2 for usage, 1 for failure, 0 for
    // success.
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: makesample <sample source folder> <output folder>\n");
        return 2;
    }
    try {
        MakeSample(args[1], args[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "makesample: %s\n", e.what());
        return 1;
    }
    return 0;
}
