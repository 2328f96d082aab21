#pragma once

#include <QString>

#include <functional>
#include <vector>

// What the benchmarks share: two ways of doing the same thing measured in turns, and
// what the kernel tells about a process.

// Measures two ways of doing one thing in turns, A B, B A, A B, ..., so that a drift
// of the machine's speed falls on both alike, and prints their medians and the ratio
// A/B: the median of the ratios of the pairs.
class SideBySide
{
public:
    // what: the thing measured; a, b: the two ways; unit: of what the measurements return.
    SideBySide(QString what, QString a, QString b, QString unit);

    // Runs each way `repeats` times in turns; each returns its measurement, or a negative
    // number when it failed, which ends the comparison.
    bool measure(int repeats, const std::function<double()> &a, const std::function<double()> &b);

    // The median ratio, once measured; the line ends with the goal and whether it is met.
    double ratio() const;
    void print(double goal) const;

private:
    QString what;
    QString nameA;
    QString nameB;
    QString unit;
    std::vector<double> measuredA;
    std::vector<double> measuredB;
};

double median(std::vector<double> values);

// Processor time of a process, in seconds: its own, and that of the children it has reaped.
struct ProcessorTimes
{
    double own = 0;
    double children = 0;
};

// From /proc/<process>/stat; zero when it cannot be read.
ProcessorTimes processorTimesOf(const QString &process);

// The resident memory of this process, in kilobytes (VmRSS).
qint64 residentKilobytes();
