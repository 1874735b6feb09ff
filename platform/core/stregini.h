#pragma once

#include <QByteArray>
#include <QString>

// Reads and writes a settings (INI) file the way the Windows profile functions do, or
// reads the current user's registry, kept on Linux as a registry export text file.
class TStRegIni {
public:
    enum class TRegRoot { CurrentUser };

    // Settings file mode on the file at `iniPath` (found whatever the case of its name).
    explicit TStRegIni(const QString& iniPath);
    // Registry mode on the current user's registry.
    explicit TStRegIni(TRegRoot root);

    bool IsIniFile() const { return FIsIni; }

    // A section of the settings file, or a registry key path ("Software\\Examvale\\...").
    void SelectSection(const QString& section);
    QString CurrentSection() const { return FSection; }
    bool SectionExists(const QString& section) const;

    // The default when the value is missing or empty; for a number also when the text
    // is not a whole number.
    QString ReadText(const QString& key, const QString& defaultValue) const;
    int ReadNumber(const QString& key, int defaultValue) const;

    // Settings file mode only: writes one value, keeping every other byte of the file.
    void WriteText(const QString& key, const QString& value);

    // The registry file: $EXAMVALE_REGISTRY, else $XDG_CONFIG_HOME/examvale/registry.reg.
    static QString RegistryFilePath();

private:
    // The settings file's bytes, empty when it does not exist; `existingPath` receives
    // the path of the file found.
    QByteArray ReadIniBytes(QString* existingPath) const;

    bool FIsIni;
    QString FPath;
    QString FSection;
};
