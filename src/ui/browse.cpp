/*
 * Hands the address to the toolkit's OpenAddress, so the passed toolkit decides what opening does.
 */
#include "ui/browse.h"

#include "form/Toolkit.h"

void TMisc::Open(Toolkit& shell, const QString& sCommand) {
    shell.OpenAddress(sCommand);
}
