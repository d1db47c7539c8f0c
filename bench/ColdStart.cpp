// Cold start of the program to its main window shown: the whole process - loading, the start of
// every unit, the options, the start steps, the main window shown - and its end, measured from
// outside (TAFELWERK_QUIT_WHEN_SHOWN ends it once the window is shown). The user's folders are
// made by one start before the measurement, so that the runs are the usual start of a set-up
// program with the files in the disk cache.
#include "BenchMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

namespace {

QString ProgramPath() { return QCoreApplication::applicationDirPath() + "/../tafelwerk"; }

bool RunProgram(const QString& home)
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
    program.start(ProgramPath(), {});
    return program.waitForFinished(60000) && program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0;
}

void BM_ColdStartToMainWindow(benchmark::State& state)
{
    QTemporaryDir home;
    if (!RunProgram(home.path())) {
        state.SkipWithError("the program did not start");
        return;
    }
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        if (!RunProgram(home.path())) {
            state.SkipWithError("the program did not start");
            return;
        }
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_ColdStartToMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
