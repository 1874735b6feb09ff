// The registry reader on export files that delete keys as they go. Argument: keys in the file.
#include "stregini.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <stdexcept>

namespace {

// Short names, so that 60,000 keys stay within the registry file's bound.
const QByteArray Root = "HKEY_CURRENT_USER";

// Makes `bytes` the registry file that every reader made from now on reads.
void UseRegistry(const QByteArray& bytes) {
    static QTemporaryDir dir;
    if (!dir.isValid())
        throw std::runtime_error("no temporary folder");
    const QString path = dir.filePath(QStringLiteral("registry.reg"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write the registry file");
    qputenv("EXAMVALE_REGISTRY", QFile::encodeName(path));
}

void ReadRegistry(benchmark::State& state) {
    for (auto _ : state) {
        TStRegIni registry(TStRegIni::TRegRoot::CurrentUser);
        benchmark::DoNotOptimize(registry.SectionExists(QStringLiteral("Software\\Examvale")));
    }
    state.SetComplexityN(state.range(0));
}

// Every key is followed by the deletion of a key whose name starts every key's name but
// holds none of them: "ev" beside ev1, ev2 and so on.
void KeysEachFollowedByADeletion(benchmark::State& state) {
    QByteArray file = "Windows Registry Editor Version 5.00\r\n\r\n";
    for (int i = 1; i <= state.range(0); ++i)
        file += '[' + Root + "\\ev" + QByteArray::number(i) + "]\r\n[-" + Root + "\\ev]\r\n";
    UseRegistry(file);
    ReadRegistry(state);
}

// One key with all the others below it, deleted at the end.
void AKeyWithManySubkeysDeleted(benchmark::State& state) {
    QByteArray file = "Windows Registry Editor Version 5.00\r\n\r\n[" + Root + "\\Tests]\r\n";
    for (int i = 1; i <= state.range(0); ++i)
        file += '[' + Root + "\\Tests\\ev" + QByteArray::number(i) + "]\r\n\"Path\"=\"/e/ev" +
                QByteArray::number(i) + ".dbf\"\r\n";
    file += "[-" + Root + "\\Tests]\r\n";
    UseRegistry(file);
    ReadRegistry(state);
}

BENCHMARK(KeysEachFollowedByADeletion)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(60000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(AKeyWithManySubkeysDeleted)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(60000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
