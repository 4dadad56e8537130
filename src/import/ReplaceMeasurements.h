#pragma once

#include "import/Import.h"

class FormState;
class Toolkit;

// The Preflight window's "Replace with Re-measurement…": reads a file holding some patches measured
// again, puts them into the spectral pane's document as `lumetra-cli replace` does (the pane's text
// is the base, the L*a*b* rebuilt from the replaced spectra), shows which patches changed and by how
// much, and on "Load" fills both panes as the instrument import does, named "<spectral file>
// (re-measured)". Nothing in the spectral pane, or a refusal (a file that cannot be read, rows that
// pair with none of the pane's, another measurement condition), escapes as Error and changes
// nothing. accepted: the replaced documents stand in their panes.
ImportResult btnReplaceWithRemeasurementClick(FormState& form, Toolkit& toolkit);
