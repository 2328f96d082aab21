#pragma once

#include <QString>

#include <cstdio>

// Writes the text to the stream at once, in UTF-8, so that lines of standard output and
// standard error keep their order on a terminal.
void writeText(std::FILE *stream, const QString &text);

// The same with a line end.
void writeLine(std::FILE *stream, const QString &text);
