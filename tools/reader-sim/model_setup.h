#pragma once

#include "reader_model.h"
#include "sim_options.h"

#include <QString>

namespace readersim {

// Puts the faults and the card the options ask for on the model; false with
// the reason in error when a fault is mistyped or the card file is no dump.
bool setUpModel(ReaderModel& model, const SimOptions& options, QString& error);

} // namespace readersim
