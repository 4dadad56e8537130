#pragma once

// Qt's string hashing (every QHash or QSet of strings, and so QCommandLineParser and the widgets)
// runs 256-bit vector instructions and leaves the upper halves of the vector registers marked in
// use. Until they are cleared, every SSE instruction of code built for the baseline x86-64 (ours,
// LittleCMS's, the maths library's) waits on those halves: on a Xeon, CIEDE2000 ran eight times
// slower and a whole conversion half again as long. Called where a long numeric computation
// starts. It costs a few cycles and does nothing where it does not apply.
void ClearUpperVectorState() noexcept;
