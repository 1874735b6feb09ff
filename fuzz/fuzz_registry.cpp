// The registry reader on a registry export file: every key and value the file names is
// looked up. A damaged file may be refused with the platform's error, never crash.
#include "errors.h"
#include "fuzzfiles.h"
#include "stregini.h"

#include <QStringDecoder>
#include <cstdlib>

namespace {

// The names as the file spells them: UTF-16 after its byte-order mark, else 8-bit text.
QString FileText(const QByteArray& bytes) {
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE)(bytes.mid(2));
    return QString::fromLatin1(bytes);
}

QString UnquotedName(QString name) {
    if (name.size() >= 2 && name.startsWith(u'"') && name.endsWith(u'"'))
        name = name.mid(1, name.size() - 2);
    return name;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const QString path = ScratchFolder() + QStringLiteral("/registry.reg");
    setenv("EXAMVALE_REGISTRY", path.toLocal8Bit().constData(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = InputBytes(data, size);
    WriteBytes(TStRegIni::RegistryFilePath(), input);
    try {
        TStRegIni registry(TStRegIni::TRegRoot::CurrentUser);
        const QString root = QStringLiteral("HKEY_CURRENT_USER\\");
        for (const TNamedValue& named : NamesIn(FileText(input))) {
            QString key = named.Section;
            if (key.startsWith(u'-'))
                key.remove(0, 1);
            if (key.startsWith(root, Qt::CaseInsensitive))
                key.remove(0, root.size());
            if (!registry.SectionExists(key))
                continue;
            registry.SelectSection(key);
            const QString name = UnquotedName(named.Key);
            registry.ReadText(name, QStringLiteral("default"));
            registry.ReadNumber(name, -1);
        }
    } catch (const EPlatformError&) {
        // A damaged file is refused with a message.
    }
    return 0;
}
