#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Windows-1252, the code page of text files made on Windows. The five unassigned bytes map
// to the control character of the same number, as Windows does, so that they survive a
// round trip.
QString FromCp1252(QByteArrayView bytes);

// A character outside the code page, surrogate pair included, becomes one '?'.
QByteArray ToCp1252(const QString& text);

// Text of a file made on either system: UTF-8 (a byte-order mark dropped) when its bytes are
// valid UTF-8, otherwise Windows-1252.
QString FromUtf8OrCp1252(QByteArrayView bytes);
