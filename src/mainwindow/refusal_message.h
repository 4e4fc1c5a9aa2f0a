#pragma once

// A refusal's message as the window shows it: the paths the job script core
// names in Windows form, shown as a person reads paths on this system.

#include <string>

#include "jobscript/job_record.h"

namespace cadenzor {

std::string RefusalMessage(const Refusal& refusal);

}  // namespace cadenzor
