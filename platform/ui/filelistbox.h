#pragma once

#include <QString>
#include <QStringList>

// A hidden list of the ordinary files of one folder that match a mask ("ev*.ini", matched
// without regard to case), sorted by name without regard to case. Its folder is the
// process's current folder when it is created; reading it the first time makes that
// folder current again.
class TFileListBox {
public:
    explicit TFileListBox(const QString& mask);

    QString Directory() const { return FDirectory; }
    // Lists another folder from now on; the next read reads it and makes it current.
    void SetDirectory(const QString& folder) {
        FDirectory = folder;
        FItems.clear();
        FRead = false;
    }
    QString Mask() const { return FMask; }
    int Count();
    QString Item(int index);
    const QStringList& Items();

private:
    void Read();

    QString FDirectory, FMask;
    QStringList FItems;
    bool FRead = false;
};
