#pragma once

#include <QtGlobal>

#include <optional>

// Where a conversion stands at one moment: how long it has been going and how much of
// the media it has done by then, both in seconds.
struct PaceSample
{
    double elapsedSeconds = 0;
    double doneSeconds = 0;

    bool operator==(const PaceSample &) const = default;
};

// How long a conversion still takes, at the pace it has kept since it started, from the
// samples of its progress. It is unknown rather than wrong:
// - until the conversion has gone on for settleSeconds and done some of the media, when
//   the pace says little yet;
// - when the latest progress could not be read;
// - when the media done has not grown for stallSeconds: the conversion is stalled;
// - once the media done reaches the total, which then no longer tells when the end comes;
// - when the estimate would exceed longestEstimate.
class PaceEstimate
{
public:
    static constexpr double settleSeconds = 1.0;
    static constexpr double stallSeconds = 5.0;
    static constexpr qint64 longestEstimate = 100 * 3600 - 1;

    // none: a progress report from which no sample could be read.
    void add(std::optional<PaceSample> sample);

    // The media done at the latest sample that could be read; 0 before any.
    double doneSeconds() const { return lastDone; }

    // The media done per second of conversion at the latest sample ("2.5" for 2.5 times
    // real time); none while no sample could be read or no time has passed yet.
    std::optional<double> speed() const;

    // Seconds until totalSeconds of media are done, rounded up; none while unknown.
    std::optional<qint64> secondsLeft(double totalSeconds) const;

    bool operator==(const PaceEstimate &) const = default;

private:
    std::optional<PaceSample> latest;
    double lastDone = 0;
    double advancedAt = 0; // elapsed at the sample where the media done last grew
};
