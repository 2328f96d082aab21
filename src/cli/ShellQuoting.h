#pragma once

#include <QString>
#include <QStringList>

// Arguments written so that a POSIX shell reads each back as exactly one argument.

// Unchanged when it holds only characters no shell treats specially; otherwise in single
// quotes, with each single quote written as '\''.
QString shellQuoted(const QString &argument);

QString shellCommandLine(const QString &program, const QStringList &arguments);
