#pragma once
// The logging category of the report: reading, laying out, previewing and printing it.
#include "store/Log.h"

namespace report {

Q_DECLARE_LOGGING_CATEGORY(lcReport) // ondrevo.report

} // namespace report
