#pragma once

#include <QString>

// Plain text files of the user's: exhibits and notes.

// The file's text with its line breaks as '\n'. Old files are in a single-byte code page,
// new ones in UTF-8: text that is not valid UTF-8 is read as Latin-1. Raises the platform's
// error naming the file when it cannot be read.
QString LoadTextFile(const QString& path);

// Replaces the file with `text` in UTF-8, through a temporary file and a rename, so a failed
// write leaves the old file whole. Raises the platform's error naming the file.
void SaveTextFile(const QString& path, const QString& text);
