#pragma once

#include <QString>

// The text after the last path delimiter ('/'); the whole text when there is none.
QString FileNamePart(const QString& path);

// The text before the last path delimiter; a root keeps its delimiter ("/a" gives "/").
// Empty when the text holds no delimiter.
QString DirectoryPart(const QString& path);

// Settings files and tables were made on a system that ignores the case of names.
// Returns the path of an existing file or folder that matches `path` component by
// component, preferring an exact match and otherwise one that differs only in case;
// returns `path` unchanged when nothing matches.
QString ResolvePath(const QString& path);

// Whether an ordinary file exists at `path`, names matched as ResolvePath does.
bool FileExists(const QString& path);
