#include "Log.h"

namespace report {

Q_LOGGING_CATEGORY(lcReport, "ondrevo.report")

} // namespace report
