// Cold start of the program to its main window shown: from starting the process - loading, the
// start of every unit, the options, the start steps - to the line "shown" the program writes
// once its shown main window has painted (TAFELWERK_QUIT_WHEN_SHOWN); its end is not measured.
// The user's folders are made by one start before the measurement, so that the runs are the
// usual start of a set-up program with the files in the disk cache.
//
// The time is wall-clock time and so depends on how busy the machine is; the counter
// "cpu_ms" adds the processor time of the whole run (user and system, the program's end
// included), which a busy machine changes much less.
#include "BenchMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

namespace {

// The processor time of the ended child processes so far, in milliseconds.
double ChildCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

QString ProgramPath()
{
    return QCoreApplication::applicationDirPath() + "/../tafelwerk";
}

// Runs the program once; the time from its start to "shown" in seconds, negative when it did not
// show its window.
double RunProgram(const QString& home)
{
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    env.insert("XDG_DATA_HOME", home + "/.local/share");
    env.insert("XDG_CACHE_HOME", home + "/.cache");
    env.remove("XDG_DOCUMENTS_DIR");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("TAFELWERK_QUIT_WHEN_SHOWN", "1");
    QDir(home).mkpath("sane");
    env.insert("SANE_CONFIG_DIR", home + "/sane");
    program.setProcessEnvironment(env);
    QElapsedTimer timer;
    timer.start();
    program.start(ProgramPath(), {});
    QByteArray out;
    while (!out.contains("shown\n") && program.waitForReadyRead(30000))
        out += program.readAllStandardOutput();
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    const bool finished = program.waitForFinished(30000) && program.exitCode() == 0;
    return out.contains("shown\n") && finished ? seconds : -1;
}

void BM_ColdStartToMainWindow(benchmark::State& state)
{
    QTemporaryDir home;
    if (RunProgram(home.path()) < 0) {
        state.SkipWithError("the program did not show its main window");
        return;
    }
    double cpu = 0;
    for (auto _ : state) {
        const double before = ChildCpuMs();
        const double seconds = RunProgram(home.path());
        cpu += ChildCpuMs() - before;
        if (seconds < 0) {
            state.SkipWithError("the program did not show its main window");
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu / double(state.iterations()));
}
BENCHMARK(BM_ColdStartToMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
