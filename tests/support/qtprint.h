/*
 * Gives GoogleTest PrintTo overloads for Qt strings, lists, geometry, fonts and colours, so failed
 * checks show values such as "text", {"a", "b"} or (1, 2) 3x4.
 */
#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <ostream>

// Readable Qt texts in GoogleTest's failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

// Each item is quoted by the QString overload and separated by a comma; an empty list prints {}.
inline void PrintTo(const QStringList& texts, std::ostream* out) {
    *out << '{';
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (i)
            *out << ", ";
        PrintTo(texts[i], out);
    }
    *out << '}';
}

// Geometry, fonts and colours as a failed check should show them.
inline void PrintTo(const QPoint& point, std::ostream* out) {
    *out << '(' << point.x() << ", " << point.y() << ')';
}

inline void PrintTo(const QSize& size, std::ostream* out) {
    *out << size.width() << 'x' << size.height();
}

inline void PrintTo(const QRect& rect, std::ostream* out) {
    *out << '(' << rect.x() << ", " << rect.y() << ") " << rect.width() << 'x' << rect.height();
}

// A font set in pixels prints its size in px, any other in pt; for example "Arial" 12pt bold
// italic.
inline void PrintTo(const QFont& font, std::ostream* out) {
    *out << '"' << font.family().toStdString() << "\" ";
    if (font.pixelSize() > 0)
        *out << font.pixelSize() << "px";
    else
        *out << font.pointSizeF() << "pt";
    if (font.bold())
        *out << " bold";
    if (font.italic())
        *out << " italic";
}

// Opaque colours print as #rrggbb; any other alpha prints as #aarrggbb.
inline void PrintTo(const QColor& color, std::ostream* out) {
    *out << color.name(color.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb).toStdString();
}
