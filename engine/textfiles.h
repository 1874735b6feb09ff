#pragma once

#include <QString>

// Plain text files of the user's: exhibits and notes.

// Past this a text is more than a window can usefully show; such a file is refused.
constexpr qint64 MaxTextFileSize = 4 * 1024 * 1024;

// The file's text with its line breaks as '\n'. Files made on Windows are in Windows-1252,
// newer ones in UTF-8: text that is not valid UTF-8 is read as Windows-1252. Raises the
// platform's error naming the file when it cannot be read or is too large.
QString LoadTextFile(const QString& path);

// Replaces the file with `text` in UTF-8, through a temporary file and a rename, so a failed
// write leaves the old file whole. UTF-8 reads back unchanged whatever the text holds, which
// Windows-1252 cannot promise. Raises the platform's error naming the file.
void SaveTextFile(const QString& path, const QString& text);
