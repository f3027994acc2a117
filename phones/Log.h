#pragma once
// The logging category of the windows and dialogs (phones/ and every folder above it).
#include "store/Log.h"

Q_DECLARE_LOGGING_CATEGORY(lcUi) // ondrevo.ui
