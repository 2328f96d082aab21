#pragma once

#include "cli/CliOptions.h"
#include "settings/Configuration.h"

struct ConverterCapabilities;

struct ChosenConfiguration
{
    Configuration configuration;
    // Why the request cannot be converted with, naming the option or value; empty when it can.
    QString usageError;
};

// The choices a conversion runs with: the stored ones (or the defaults), changed by the
// request's options as the same picks in the window would change them, each value judged
// as its box would judge it. A codec that the installed ffmpeg cannot use is refused when
// it was asked for; one that came with the stored choices or the format gives way to one
// that can, as in the window. The output folder becomes absolute; without one, stored or
// given, it is the current folder.
ChosenConfiguration chooseConfiguration(const CliRequest &request, const Configuration &stored,
                                        const ConverterCapabilities &converter);
