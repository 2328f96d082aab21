/*
 * Splits a command line into its quoted tokens by searching from quote to quote, each search
 * starting where the last token ended.
 */
#include "text/HandOffTokens.h"

std::optional<QuotedToken> nextQuotedToken(QStringView commandLine, qsizetype start)
{
    const qsizetype opening = commandLine.indexOf(u'"', start);
    if (opening < 0)
        return std::nullopt;
    // Starting two past the opening quote guarantees at least one character, so a bare "" gives no
    // token.
    const qsizetype closing = commandLine.indexOf(u'"', opening + 2);
    if (closing < 0)
        return std::nullopt;
    return QuotedToken {commandLine.sliced(opening + 1, closing - opening - 1).toString(), closing};
}

QStringList quotedTokens(QStringView commandLine)
{
    QStringList tokens;
    qsizetype start = 0;
    while (const std::optional<QuotedToken> token = nextQuotedToken(commandLine, start)) {
        tokens.append(token->text);
        // Without the step past it, the closing quote would open the next token.
        start = token->closingQuote + 1;
    }
    return tokens;
}

QStringList handOffTokens(const QStringList &arguments)
{
    if (arguments.size() == 1 && arguments.first().startsWith(u'"'))
        return quotedTokens(arguments.first());
    return arguments;
}
