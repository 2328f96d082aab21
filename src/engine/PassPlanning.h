#pragma once

#include "engine/PassPlan.h"
#include "job/Job.h"
#include "media/MediaRecord.h"

#include <optional>

// Settles a target size's video bitrate in the job, before its commands are composed,
// for the seconds of media it writes; returns why the target cannot be met, or nothing
// (also when the job asks for none).
std::optional<QString> settleTargetBitrate(Job &job, const MediaRecord &media, double mediaSeconds);

// The plan of the job's runs, once its commands are composed and fitted; none when the job
// asks for no more than one run. planning.refusal says why the job cannot run as asked.
struct PassPlanning
{
    std::optional<PassPlan> plan;
    QString refusal;
};

PassPlanning planPasses(const Job &job, const MediaRecord &media, const FittedCommand &conversion);
