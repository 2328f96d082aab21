#pragma once

#include "cli/RunReport.h"
#include "list/NamedFile.h"

#include <QList>

#include <chrono>

struct Configuration;
struct ConverterCapabilities;
class ConversionList;

// Converts the files as the window's run does: each is probed and converted as soon as
// it is Ready and a place under the process limit is free. SIGINT, SIGTERM and SIGHUP
// stop every child at once; what they were writing is removed, and the run ends there.
// Returns when every child is reaped. Needs the application object's event loop.
class ConversionRun
{
public:
    ConversionRun(const Configuration &configuration, const ConverterCapabilities &converter);
    ~ConversionRun();

    // The list the run converts, for a report that shows its rows.
    const ConversionList &runRows() const;

    RunSummary run(const QList<NamedFile> &files, RunReport &report);

    // How long a conversion may go without progress before it is reported stalled.
    void setStallTime(std::chrono::milliseconds time) { stallTime = time; }

private:
    const Configuration &configuration;
    const ConverterCapabilities &converter;
    std::unique_ptr<ConversionList> conversionList;
    std::chrono::milliseconds stallTime = std::chrono::seconds(30);
};
