/*
 * Defines lcUi, the logging category that filter rules address as ondrevo.ui.
 */
#include "Log.h"

Q_LOGGING_CATEGORY(lcUi, "ondrevo.ui")
