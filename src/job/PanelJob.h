#pragma once

#include "job/Job.h"

struct Configuration;

// The job the option panel's choices make, for no file yet: the one road from the panel
// (and from tmc.cfg, the terminal program and the hand-off, which all fill a
// Configuration) to a job. The caller names the source and the subfolder.
Job jobFromConfiguration(const Configuration &configuration);
