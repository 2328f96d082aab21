#pragma once

#include "engine/converter/ConverterCapabilities.h"

#include <QByteArrayView>
#include <QStringList>

#include <stop_token>

// An encoder that ffmpeg lists is not one that works: hardware encoders are listed on
// every machine, device or not. Each hardware encoder of the catalogue that the installed
// ffmpeg lists is therefore tried with a one-frame encode of a generated picture, VAAPI
// once per render node, and offered only when the trial passed.

// Each trial is ended after this long.
inline constexpr int hardwareTrialSeconds = 5;

// The catalogue's hardware encoders that the converter lists, sorted by name.
QStringList hardwareEncodersToTry(const ConverterCapabilities &converter);

// The render nodes of this machine (/dev/dri/renderD*), sorted.
QStringList renderNodes();

// Whether a trial's output (ffmpeg's errors and its progress report, merged) tells that
// the frame was encoded; otherwise the first line that says why, without the name of
// the component that said it ("Cannot load libcuda.so.1").
bool trialPassed(QByteArrayView output);
QString trialFailureReason(QByteArrayView output);

// Tries the encoders with the program, all at once. A stop request ends the trials
// that run, which then fail.
HardwareVerdicts tryHardwareEncoders(const QString &program, const QStringList &encoders,
                                     const QStringList &renderNodes, std::stop_token stop = {});

// The verdicts for the converter that runs: kept ones while the converter and the render
// nodes are those they were found with, else tried now and kept. Costs nothing when kept.
// Stopped, the trials' verdicts are not kept.
HardwareVerdicts hardwareVerdicts(const ConverterCapabilities &converter, std::stop_token stop = {});

// The kept verdicts alone; none when there are none for this converter and these nodes.
std::optional<HardwareVerdicts> keptHardwareVerdicts(const ConverterCapabilities &converter);

// Whether the option panel offers the video entry at this profile-mode position: a
// software entry always, a hardware entry once it passed its trial (or when the converter
// could not be asked, and is taken to have everything).
bool isOfferedVideoEntry(int formatIndex, int position, const ConverterCapabilities &converter);
