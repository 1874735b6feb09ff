/*
 * Starts the scorerun helper as a child process, with its score folder and the offscreen platform
 * passed through the environment, and lets a test wait on its output and its end. Each Lines call
 * appends new standard output to FOutput, so WaitForLine and later Lines calls see everything
 * printed so far. The destructor kills a child still running.
 */
#include "scorerun.h"

#include <QCoreApplication>
#include <QProcessEnvironment>

namespace {

// Long enough for a loaded machine and a sanitizer build; a hang still ends the test.
constexpr int Patience = 60000;

} // namespace

TScoreRunProcess::TScoreRunProcess(const QString& scoreFolder, const QStringList& arguments,
                                   const std::function<void()>& inChild) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("EXAMVALE_WINDOWS_DIR"), scoreFolder);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    Process.setProcessEnvironment(environment);
    // Only standard output is read back; the child's standard error goes straight to the test's
    // own.
    Process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (inChild)
        Process.setChildProcessModifier(inChild);
    Process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/scorerun"), arguments);
}

TScoreRunProcess::~TScoreRunProcess() {
    if (Process.state() != QProcess::NotRunning) {
        Process.kill();
        Process.waitForFinished();
    }
}

bool TScoreRunProcess::WaitForLine(const QString& line) {
    // Patience applies to each wait, not to the whole loop; a line split across two reads matches
    // once its rest arrives.
    while (!Lines().contains(line))
        if (!Process.waitForReadyRead(Patience))
            return false;
    return true;
}

bool TScoreRunProcess::WaitForEnd() {
    // The state check comes first because waitForFinished reports false for a process that has
    // already ended.
    return Process.state() == QProcess::NotRunning || Process.waitForFinished(Patience);
}

QStringList TScoreRunProcess::Lines() {
    FOutput += Process.readAllStandardOutput();
    // Empty entries are dropped, so a trailing newline or a blank line adds no entry.
    return QString::fromUtf8(FOutput).split(u'\n', Qt::SkipEmptyParts);
}

bool TScoreRunProcess::EndedNormally() const {
    return Process.state() == QProcess::NotRunning &&
           Process.exitStatus() == QProcess::NormalExit && Process.exitCode() == 0;
}
