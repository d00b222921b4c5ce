#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace corvanta::bench {

// The machines are shared and noisy: every figure is the median of repeated
// runs, baseline and measured taken in turn so that both see the same noise.
inline double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

inline double elapsedMs(const std::function<void()>& run) {
    QElapsedTimer timer;
    timer.start();
    run();
    return double(timer.nsecsElapsed()) / 1e6;
}

struct Pair {
    double baseline;
    double figure;
};

// Runs baseline and measured side by side, `runs` times each, and gives the
// medians; `prepare`, untimed, runs before each measured run.
inline Pair sideBySide(
    int runs, const std::function<void()>& baseline, const std::function<void()>& measured,
    const std::function<void()>& prepare = [] {}) {
    QList<double> baselines;
    QList<double> figures;
    for (int run = 0; run < runs; ++run) {
        baselines << elapsedMs(baseline);
        prepare();
        figures << elapsedMs(measured);
    }
    return {median(baselines), median(figures)};
}

// One line of the table every benchmark prints: what, baseline, figure, ratio.
inline void report(const QString& what, const QString& baselineName, Pair pair,
                   const char* unit = "ms") {
    std::printf("%-44s %-34s %10.1f %-3s %10.1f %-3s %6.2f\n", qPrintable(what),
                qPrintable(baselineName), pair.baseline, unit, pair.figure, unit,
                pair.baseline > 0 ? pair.figure / pair.baseline : 0.0);
    std::fflush(stdout);
}

// bench/run-all.sh asks the first program for the table's header alone
// (--header): true when that is what it printed, and the program is done.
inline bool printedHeader(const QStringList& arguments) {
    if (!arguments.contains(QStringLiteral("--header")))
        return false;
    std::printf("%-44s %-34s %14s %14s %6s\n", "what", "baseline", "baseline", "figure", "ratio");
    return true;
}

} // namespace corvanta::bench
