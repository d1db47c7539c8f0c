#pragma once
// The main of every benchmark program: a headless GUI application (pictures and fonts need
// one; programs that build widgets ask for a QApplication), then the benchmarks asked for on
// the command line.
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>

template <class TApplication = QGuiApplication>
int RunBenchmarks(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    TApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
