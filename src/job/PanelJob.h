#pragma once

#include "job/Job.h"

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
