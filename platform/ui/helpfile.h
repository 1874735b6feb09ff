#pragma once

#include "errors.h"

#include <QList>
#include <QMargins>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>

// Help files are readable UTF-8 text:
//
//   ; comment lines and a title come before the first topic
//   title=Quillmont Help
//   [The_Options_Screen]
//   context=102
//   # The Options Screen
//   Markdown text of the topic, up to the next [Topic_Name] line.
//
// A topic name is letters, digits, '_', '.' and '-'; names are matched without regard to
// case, as the old help topics were. "context=" lines directly after a topic's name give the
// help context numbers that open it. A link "[text](#Other_Topic)" jumps to another topic.

// A help file that cannot be read or holds a mistake; the message names the file and line.
class EHelpFileError : public EPlatformError {
    using EPlatformError::EPlatformError;
};

struct THelpTopic {
    QString Name;
    QString Title; // the text's first "# " heading, else the name with blanks for '_'
    QList<int> Contexts;
    QString Text; // Markdown
};

class THelpFile {
public:
    QString FileName; // as named in messages
    QString Title;    // the "title=" line; empty when there is none
    QList<THelpTopic> Topics;

    // The topic of that name or help context; throws EHelpFileError when there is none.
    const THelpTopic& Topic(const QString& name) const;
    const THelpTopic& Context(int context) const;
};

// Throws EHelpFileError on a mistake; `fileName` only names the file in messages.
THelpFile ParseHelpFile(const QString& text, const QString& fileName);
// Far past any help file; a larger one is refused rather than read.
constexpr qint64 MaxHelpFileSize = 4 * 1024 * 1024;
// Reads a help file, its name matched without regard to case when the exact one is missing.
THelpFile ReadHelpFile(const QString& path);

// What the viewer's command line asks for: <help file> [<topic> | -context <n>].
struct THelpRequest {
    QString File;
    QString Topic; // empty, and no context: the file's first topic
    std::optional<int> Context;
};
// Throws EHelpFileError when the command line is not of that form.
THelpRequest ParseHelpArguments(const QStringList& arguments);

class QWidget;

// The viewer's first place: its design size, made smaller where the screen's free area is
// smaller with the window's frame counted in, centred in that area. The client area's rectangle.
QRect HelpWindowPlace(const QSize& design, const QMargins& frame, const QRect& available);
// Gives the viewer's window that place on the screen it opens on.
void PlaceHelpWindow(QWidget& window, const QSize& design);
