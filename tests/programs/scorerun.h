#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>

// The scorerun program (tests/helpers) started as a process, offscreen, writing its score
// file 123.INI into `scoreFolder`. `inChild` runs in the new process before the program
// starts (limits, signal dispositions).
class TScoreRunProcess {
public:
    TScoreRunProcess(const QString& scoreFolder, const QStringList& arguments,
                     const std::function<void()>& inChild = {});
    ~TScoreRunProcess();

    // Waits until the program has printed `line`; false when it ended first or hangs.
    bool WaitForLine(const QString& line);
    // Waits for the end; false when it hangs.
    bool WaitForEnd();
    // Every line printed so far.
    QStringList Lines();
    // Whether it ended by itself with exit code 0, not by a signal.
    bool EndedNormally() const;

    QProcess Process;

private:
    QByteArray FOutput;
};
