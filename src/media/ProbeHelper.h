#pragma once

#include "media/MediaRecord.h"

#include <QString>

#include <memory>
#include <stop_token>

class AnsweringChild;

// The probe helper: the program TAVRINMC_PROBE names when it is set; otherwise
// tavrinmc-probe beside the running executable, or else the one this build made (for the
// tests, which run from elsewhere).
QString probeHelperPath();

// One long-lived probe helper, started on first use. Files are read in the helper rather
// than in the program, so that a demuxer that crashes, aborts or hangs on a hostile file
// takes only the helper with it: that file's record then says why it could not be
// examined, and the next file starts a new helper. A file gets at most half a minute.
// One thread uses a helper at a time.
class ProbeHelper
{
public:
    explicit ProbeHelper(QString program = probeHelperPath());
    ProbeHelper(const ProbeHelper &) = delete;
    ProbeHelper &operator=(const ProbeHelper &) = delete;
    ~ProbeHelper();

    // Waits for the record; a stop request ends the helper at once.
    MediaRecord examine(const QString &path, std::stop_token stop = {});

private:
    QString program;
    std::unique_ptr<AnsweringChild> child;
};

// One file, read by a helper started for it alone.
MediaRecord examineMedia(const QString &path, std::stop_token stop = {});
