/*
 * Checks how a command line is split into quoted tokens, and how a program's argument list becomes
 * the same kind of token list. The table tests compare whole lists, while reportsWhereATokenEnds
 * steps through a line by hand, feeding each closing quote's position into the next search. The
 * quoting rules are unlike a shell's: a backslash escapes nothing, and a quote right after the
 * opening one is text.
 */
#include "text/HandOffTokens.h"

#include <QTest>

class HandOffTokensTest : public QObject
{
    Q_OBJECT

private slots:
    void readsQuotedTokens_data()
    {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QStringList>("tokens");

        QTest::newRow("format, folder and two files")
            << "\"avi\" \"/home/me/clips/\" \"a b.mov\" \"c.mpg\""
            << QStringList {"avi", "/home/me/clips/", "a b.mov", "c.mpg"};
        // The x directly after a closing quote is outside again and is skipped like the words
        // before it.
        QTest::newRow("text outside quotes is skipped")
            << "junk\"ogg -vn\"   and  more \"/f/\"x\"n\"" << QStringList {"ogg -vn", "/f/", "n"};
        // The second quote is the token's first character, and the one after the a closes it.
        QTest::newRow("two quotes in a row start a token with a quote")
            << "\"\" a\" \"b\"" << QStringList {"\" a", "b"};
        QTest::newRow("a backslash is ordinary, also before the closing quote")
            << "\"C:\\clips\\\" \"x\"" << QStringList {"C:\\clips\\", "x"};
        QTest::newRow("no closing quote ends the tokens") << "\"avi\" \"/f/" << QStringList {"avi"};
        QTest::newRow("without quotes there are none") << "avi /f/ a.mov" << QStringList {};
        QTest::newRow("empty") << "" << QStringList {};
        // By the same rule the second quote is text, which leaves the token unclosed.
        QTest::newRow("a lone pair of quotes is no token") << "\"\"" << QStringList {};
    }

    void readsQuotedTokens()
    {
        QFETCH(QString, commandLine);
        QFETCH(QStringList, tokens);
        QCOMPARE(quotedTokens(commandLine), tokens);
    }

    void reportsWhereATokenEnds()
    {
        const QString line = "  \"mp3\" \"/x/\"";
        const std::optional<QuotedToken> first = nextQuotedToken(line, 0);
        QVERIFY(first.has_value());
        QCOMPARE(first->text, QString("mp3"));
        // Counted from 0 in the whole line: two blanks, the opening quote at 2, mp3 at 3 to 5, the
        // closing quote at 6.
        QCOMPARE(first->closingQuote, 6);
        // The search must resume one past the closing quote. Started at 6, it would take that
        // quote as an opening one and return the blank between the tokens.
        const std::optional<QuotedToken> second = nextQuotedToken(line, first->closingQuote + 1);
        QVERIFY(second.has_value());
        QCOMPARE(second->text, QString("/x/"));
        QVERIFY(!nextQuotedToken(line, second->closingQuote + 1).has_value());
    }

    void takesArgumentsAsTokens_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("tokens");

        // With several arguments, quotes inside one are plain text and nothing is split.
        QTest::newRow("one argument a token, whatever it holds")
            << QStringList {"ogg -vn", "/f \"q\"/", "-name.mov"} << QStringList {"ogg -vn", "/f \"q\"/", "-name.mov"};
        // One argument that holds quoted tokens is split as a command line would be.
        QTest::newRow("a single quoted command-line text")
            << QStringList {"\"avi\" \"/f/\" \"a.mov\""} << QStringList {"avi", "/f/", "a.mov"};
        // Splitting this at quotes would give nothing, so an argument without quoted tokens stands
        // for itself.
        QTest::newRow("a single format token") << QStringList {"avi"} << QStringList {"avi"};
        QTest::newRow("none") << QStringList {} << QStringList {};
    }

    void takesArgumentsAsTokens()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, tokens);
        QCOMPARE(handOffTokens(arguments), tokens);
    }
};

QTEST_GUILESS_MAIN(HandOffTokensTest)
#include "tst_hand_off_tokens.moc"
