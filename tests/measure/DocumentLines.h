#pragma once

#include "doc/LineList.h"

#include <QByteArray>
#include <QStringList>

// The lines of a document made by convert, average or replace, as the road's own import reads
// them, to compare with the lines a test expects.
inline QStringList LinesOf(const QByteArray& document) {
    LineList lines;
    lines.LoadFromBytes(document);
    return lines.lines();
}
