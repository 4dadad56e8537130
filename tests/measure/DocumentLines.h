#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The lines of a document made by convert, average or replace (CR LF between them), to compare
// with the lines a test expects.
inline QStringList LinesOf(const QByteArray& document) {
    if (document.isEmpty())
        return {};
    return QString::fromLatin1(document).split(QStringLiteral("\r\n"));
}
