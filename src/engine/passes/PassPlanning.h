#pragma once

#include "engine/passes/PassPlan.h"
#include "job/Job.h"
#include "media/MediaRecord.h"

#include <optional>

// A target size's video bitrate, for the seconds of media the job writes: none when the
// job asks for no target size; refusal says why the target cannot be met.
struct TargetSettlement
{
    std::optional<qint64> videoBitsPerSecond;
    QString refusal;
};

TargetSettlement settleTargetBitrate(const Job &job, const MediaRecord &media, double mediaSeconds);

// The plan of the job's runs, once its commands are composed and fitted. planning.refusal
// says why the job cannot run as asked.
struct PassPlanning
{
    PassPlan plan;
    QString refusal;
};

PassPlanning planPasses(const Job &job, const MediaRecord &media, const FittedCommand &conversion);
