#pragma once

#include "catalogue/CodecLookup.h"
#include "job/Job.h"

#include <optional>

struct Configuration;

// The job the option panel's choices make, for no file yet: the one road from the panel
// (and from tmc.cfg, the terminal program and the hand-off, which all fill a
// Configuration) to a job. The caller names the source and the subfolder.
Job jobFromConfiguration(const Configuration &configuration);

// The other way: sets the panel's choices to the job's format, codecs and values, as the
// panel would hold them had the user picked them; the output folder too when the job
// names one (a preset does not). The process limit and the window's settings stay.
// Returns false, leaving the choices as they were, when the job's format is unknown.
bool applyJob(const Job &job, Configuration &configuration);

// The codec a job names for the entry at this position of the codec list of the format and
// mode; none for "Default", which leaves the stream to ffmpeg.
std::optional<JobCodec> codecAt(StreamKind kind, int formatIndex, bool showAll, int position);

// The other way: the position of the entry with the codec's label and encoder text;
// "Default" for a codec that names neither. None when the list holds no such entry.
std::optional<int> codecPosition(const JobCodec &codec, StreamKind kind, int formatIndex, bool showAll);
