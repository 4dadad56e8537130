#pragma once

#include "import/Import.h"

class FormState;
class Toolkit;

// The click handler of "Import Instrument File…": converts an instrument's export into the
// spectral and L*a*b* pair, shows what the conversion found, and on "Load" imports both documents
// as the open buttons import files, their names shown as "<export> (converted)". "Save converted
// files…" first writes them where the user says and shows the written files' names. An export of
// L*a*b* alone fills the L*a*b* pane alone. When the export carries CMYK, the summary says whether
// they agree with the swatch the build will take. A refused
// export escapes as cgats::ReadError ("FILE:LINE: reason") and changes nothing.
// accepted: the converted documents stand in their panes.
ImportResult btnImportInstrumentFileClick(FormState& form, Toolkit& toolkit);
