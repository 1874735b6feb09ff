#pragma once

#include <QList>
#include <QString>

// Writes small reference books: one PDF page per entry, numbered at its foot, with the
// entry's heading at its top. Used by the tests and by the sample test's build.
struct TBookPage {
    QString Heading;
    QString Text;
};

// Returns false when the file cannot be written.
bool WriteBook(const QString& path, const QString& title, const QList<TBookPage>& pages);
