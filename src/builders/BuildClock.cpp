/*
 * Gives the one clock that reads the current local time and the system locale.
 */
#include "builders/BuildClock.h"

const BuildClock& SystemBuildClock() {
    static const BuildClock clock{[] { return QDateTime::currentDateTime(); },
                                  [] { return QLocale::system(); }};
    return clock;
}
