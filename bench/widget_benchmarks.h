#pragma once
// The main of a screens benchmark: a QApplication with the product's look on Qt's offscreen
// platform, then every registered benchmark.

#include "app/ui/frame/tocko_app.h"

#include <QApplication>

#include <benchmark/benchmark.h>

inline int runWidgetBenchmarks(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tocko::ui::TockoApp::apply();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
