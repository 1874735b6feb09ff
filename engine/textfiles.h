#pragma once

#include <QString>

// Plain text files of the user's: exhibits and notes.

// Past this a text is more than a window can usefully show; such a file is refused.
constexpr qint64 MaxTextFileSize = 4 * 1024 * 1024;

// Notes are the user's own words: Open reads notes files up to this size, and a save that would
// write more is refused, so that whatever the editor saves it opens again.
constexpr qint64 MaxNotesFileSize = 16 * 1024 * 1024;

// The file's text with its line breaks as '\n'. Files made on Windows are in Windows-1252,
// newer ones in UTF-8: text that is not valid UTF-8 is read as Windows-1252. Raises the
// platform's error naming the file when it cannot be read or is larger than `limit` bytes.
QString LoadTextFile(const QString& path, qint64 limit = MaxTextFileSize);

// Replaces the file with `text` in UTF-8, through a temporary file and a rename, so a failed
// write leaves the old file whole. UTF-8 reads back unchanged whatever the text holds, which
// Windows-1252 cannot promise. Raises the platform's error naming the file, also when the
// text takes more than `limit` bytes, writing nothing then.
void SaveTextFile(const QString& path, const QString& text, qint64 limit);
