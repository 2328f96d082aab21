#pragma once

#include <QHash>
#include <QString>

// How a hardware encoder fared when it was tried on this machine: whether a one-frame
// encode worked and, for an interface that opens a device, on which node; otherwise the
// reason ffmpeg gave.
struct HardwareVerdict
{
    bool works = false;
    QString device;
    QString reason;

    bool operator==(const HardwareVerdict &) const = default;
};

// By encoder name ("h264_vaapi").
using HardwareVerdicts = QHash<QString, HardwareVerdict>;
