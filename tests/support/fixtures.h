#pragma once

#include <QString>
#include <QTemporaryDir>

// A temporary folder for one test; removed when the test ends.
class TTempFolder {
public:
    TTempFolder();
    QString Path() const { return FDir.path(); }
    QString File(const QString& name) const { return FDir.filePath(name); }
    // Writes `bytes` to `name` inside the folder and returns the full path.
    QString Write(const QString& name, const QByteArray& bytes) const;

private:
    QTemporaryDir FDir;
};
