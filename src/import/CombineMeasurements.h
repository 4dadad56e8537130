#pragma once

#include "import/Import.h"

class FormState;
class Toolkit;

// The click handler of "Combine Measurements…": reads two or more readings of one chart, combines
// them as `lumetra-cli average` does, shows the result (its summary, every patch with its
// readings), and on "Load" imports the combined spectral and L*a*b* documents as the instrument
// import does, their names shown as "<first file> (combined)". "Save combined files…" first writes
// them where the user says. A refusal (a file that cannot be read, readings that do not pair,
// measurement conditions that differ) escapes as Error and changes nothing.
// accepted: the combined documents stand in their panes.
ImportResult btnCombineMeasurementsClick(FormState& form, Toolkit& toolkit);
