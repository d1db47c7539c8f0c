// Replays every file of a corpus folder through a fuzz target once: the regression run of the
// seed corpus where the normal test build has no libFuzzer to drive the targets. It makes no
// application object: each target makes the one it needs, as it must under libFuzzer.
//
// Arguments are folders or single files. With TAFELWERK_REPLAY_SLOW_MS set, every input that
// takes at least that many milliseconds is named on standard output with its time, the slowest
// input is named at the end, and the exit code is 3 when there was a slow one.
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s corpus-folder-or-file...\n", argv[0]);
        return 2;
    }
    const char* slowSetting = std::getenv("TAFELWERK_REPLAY_SLOW_MS");
    const qint64 slowMs = slowSetting ? std::atoll(slowSetting) : -1;
    int count = 0, slow = 0;
    qint64 slowest = -1;
    QString slowestName;
    const auto replay = [&](const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return;
        const QByteArray bytes = file.readAll();
        QElapsedTimer timer;
        timer.start();
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
        const qint64 ms = timer.elapsed();
        ++count;
        if (ms > slowest) {
            slowest = ms;
            slowestName = path;
        }
        if (slowMs >= 0 && ms >= slowMs) {
            ++slow;
            std::printf("%lld ms %s\n", static_cast<long long>(ms), qPrintable(path));
            std::fflush(stdout);
        }
    };
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (QFileInfo(argument).isFile()) {
            replay(argument);
            continue;
        }
        QDirIterator it(argument, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            replay(it.next());
    }
    std::printf("%d inputs replayed\n", count);
    if (slowMs >= 0) {
        std::printf("slowest: %lld ms %s\n", static_cast<long long>(slowest), qPrintable(slowestName));
        if (slow > 0)
            return 3;
    }
    return count > 0 ? 0 : 1;
}
