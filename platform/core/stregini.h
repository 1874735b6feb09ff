#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

// Reads and writes a settings (INI) file the way the Windows profile functions do, or
// reads the current user's registry, kept on Linux as a registry export text file.
// A reader reads its file once, at its first read; each write reads the file afresh.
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
    // Settings file mode: the writes between the two calls change the file once, all or none.
    // BeginUpdate reads the file, each write changes it in memory (reads see the change), and
    // CommitUpdate replaces the file with the bytes the writes one by one would have left. A
    // failure anywhere leaves the file as it was; an update not committed writes nothing.
    void BeginUpdate();
    void CommitUpdate();
    // The file a write goes to: the one found, or a new one named in upper case.
    QString FilePath() const;

    // The registry file: $EXAMVALE_REGISTRY, else $XDG_CONFIG_HOME/examvale/registry.reg.
    static QString RegistryFilePath();

    // Past these sizes a file is refused with a message rather than read: real settings and
    // registry files hold a few kilobytes.
    static constexpr qint64 MaxIniFileSize = 4 * 1024 * 1024;
    static constexpr qint64 MaxRegistryFileSize = 4 * 1024 * 1024;

private:
    struct TIniFile;
    struct TRegistry;

    QString NewFilePath() const;
    // Ends an update without writing it.
    void DropUpdate();
    // The settings file as found on disk, read fresh; empty bytes when it does not exist.
    TIniFile LoadIni() const;
    // Reads go to the file as it was at the first read, parsed once; a write refreshes it.
    const TIniFile& Ini() const;
    const TRegistry& Registry() const;

    bool FIsIni;
    QString FPath;
    QString FSection;
    mutable std::shared_ptr<const TIniFile> FIni;
    mutable std::shared_ptr<const TRegistry> FRegistry;
    bool FUpdating = false;
    bool FUpdated = false; // a write since BeginUpdate
};
