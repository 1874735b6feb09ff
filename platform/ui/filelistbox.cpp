#include "filelistbox.h"

#include "errors.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

TFileListBox::TFileListBox(const QString& mask) : FDirectory(QDir::currentPath()), FMask(mask) {}

int TFileListBox::Count() {
    return int(Items().size());
}

QString TFileListBox::Item(int index) {
    const QStringList& items = Items();
    if (index < 0 || index >= items.size())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return items[index];
}

const QStringList& TFileListBox::Items() {
    if (!FRead)
        Read();
    return FItems;
}

void TFileListBox::Read() {
    const QDir dir(FDirectory);
    if (!dir.exists())
        throw EPlatformError(QStringLiteral("Folder '%1' not found").arg(FDirectory));
    QDir::setCurrent(FDirectory);
    // Without QDir::Hidden and QDir::CaseSensitive: no dot files, masks ignore case.
    QStringList items =
        dir.entryList(QStringList{FMask}, QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
    // Qt lists every link that leads somewhere; one to a device or a pipe is no more a file
    // of the list than the device or the pipe itself.
    items.removeIf([&dir](const QString& name) { return !QFileInfo(dir.filePath(name)).isFile(); });
    std::sort(items.begin(), items.end(), [](const QString& a, const QString& b) {
        const int order = a.compare(b, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
    FItems = items;
    FRead = true;
}
