#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// The hand-off from a file manager: token 1 names the output format, token 2 the folder
// of the files with its final "/", every further token a file name in that folder.
// Normally each process argument is one token. A launcher that can pass only one text
// writes the tokens in double quotes into a single argument instead.

struct QuotedToken
{
    QString text;
    qsizetype closingQuote = -1; // position of the quote that ends the token
};

// The next token at or after start: the text between a double quote and the next one.
// There is no escape, a token is never empty (a second quote right after the opening
// one is the token's first character), and text outside quotes is skipped.
std::optional<QuotedToken> nextQuotedToken(QStringView commandLine, qsizetype start);

// Every token of a single command-line text.
QStringList quotedTokens(QStringView commandLine);

// The tokens of the program's arguments: the arguments themselves, or, when the only
// argument begins with a double quote, the quoted tokens inside it.
QStringList handOffTokens(const QStringList &arguments);
