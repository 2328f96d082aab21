/*
 * Runs two measurements in alternating pairs and reduces them to medians, and reads processor time
 * and resident memory from the text files under /proc. The measuring step stores complete pairs,
 * and the ratio and the printed verdict are computed from them afterwards, so measuring comes
 * first. An unreadable /proc file gives zeros instead of an error.
 */
#include "BenchSupport.h"

#include <QFile>
#include <QTextStream>

#include <algorithm>

#include <unistd.h>

SideBySide::SideBySide(QString what, QString a, QString b, QString unit)
    : what(std::move(what)), nameA(std::move(a)), nameB(std::move(b)), unit(std::move(unit))
{
}

bool SideBySide::measure(int repeats, const std::function<double()> &a, const std::function<double()> &b)
{
    QTextStream out(stdout);
    for (int repeat = 0; repeat < repeats; ++repeat) {
        const bool aFirst = repeat % 2 == 0;
        const double first = aFirst ? a() : b();
        // A negative first result skips the other way and makes `second` -1, so one test catches
        // either failure and a broken pair is not stored.
        const double second = first < 0 ? -1 : aFirst ? b() : a();
        if (second < 0) {
            QTextStream(stderr) << what << ", pair " << repeat + 1 << ": a measurement failed" << Qt::endl;
            return false;
        }
        measuredA.push_back(aFirst ? first : second);
        measuredB.push_back(aFirst ? second : first);
        out << what << ", pair " << repeat + 1 << ": " << nameA << ' ' << measuredA.back() << ' ' << unit << ", "
            << nameB << ' ' << measuredB.back() << ' ' << unit << Qt::endl;
    }
    return true;
}

double SideBySide::ratio() const
{
    std::vector<double> ratios;
    // Both vectors grow together, so one index names one pair. Pairs (2, 1), (9, 3), (4, 4) give
    // ratios 2, 3, 1 and the result 2, whereas dividing the medians would give 4 / 3.
    for (std::size_t pair = 0; pair < measuredA.size(); ++pair)
        ratios.push_back(measuredA[pair] / measuredB[pair]);
    return median(ratios);
}

void SideBySide::print(double goal) const
{
    const double found = ratio();
    QTextStream(stdout) << what << ": " << nameA << " median " << median(measuredA) << ' ' << unit << ", " << nameB
                        << " median " << median(measuredB) << ' ' << unit << ", ratio " << found << " (goal <= "
                        << goal << (found <= goal ? ", met)" : ", NOT met)") << Qt::endl;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // For 4 values this is 2, so the elements at 1 and 2 are averaged; for 5 it is the middle
    // element itself.
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

ProcessorTimes processorTimesOf(const QString &process)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(process));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    // The program's name, in parentheses, may hold blanks: the fields are counted after it.
    const QByteArray text = stat.readAll();
    // The last parenthesis is sought because the name may contain one too. Skipping it and the
    // blank puts field 3 at index 0, hence the 3 subtracted below.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    // Fields 14 to 17 of the line: utime, stime, cutime, cstime, in clock ticks.
    constexpr int utime = 14 - 3;
    // The highest index read is utime + 3 = 14, so at least 15 fields are needed.
    if (fields.size() <= utime + 3)
        return {};
    const double tick = double(::sysconf(_SC_CLK_TCK));
    return {(fields[utime].toDouble() + fields[utime + 1].toDouble()) / tick,
            (fields[utime + 2].toDouble() + fields[utime + 3].toDouble()) / tick};
}

qint64 residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // A line such as "VmRSS:   5120 kB" loses its 6-character label and padding, and the first
        // word left is 5120.
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}
