#pragma once

#include "engine/conversion/RowConversion.h"
#include "job/Job.h"
#include "text/TimeSpan.h"

#include <QString>

#include <optional>

// A preview is a short sample of a job's output, converted with the job's own command:
// the middle of what the job converts (its trimmed span, or the whole file).

inline constexpr qint64 previewMicroseconds = 10 * 1000000;

// The sample of the given length from the middle of the job's span of a file of that
// duration (none when unknown), shorter when the span is; none when the job's trim
// cannot be (its refusal then tells why).
std::optional<TimeSpan> previewSpan(const JobOptions &options, std::optional<qint64> durationMicroseconds,
                                    qint64 lengthMicroseconds = previewMicroseconds);

// The job that converts the sample into the folder: the same choices, the sample's span,
// named after its source.
Job previewJob(Job job, const TimeSpan &sample, const QString &folder);

// The conversion of the job's sample for the row's file into the folder, refused as the
// job's own conversion would be.
PreparedConversion preparePreview(const Job &job, const ConversionRow &row, const ConverterCapabilities &converter,
                                  const QString &folder, qint64 lengthMicroseconds = previewMicroseconds);
