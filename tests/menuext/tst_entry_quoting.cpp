/*
 * Pins the quoting of text at three levels: a desktop-entry string, an argument of an Exec value
 * and a word of a shell script. Tables give the exact text expected from each function, and shell
 * words are also run through /bin/sh to see that they come back as they were. The tests share no
 * state, so a new case is just a new row.
 */
#include "menuext/EntryQuoting.h"

#include <QProcess>
#include <QTest>

class EntryQuotingTest : public QObject
{
    Q_OBJECT

private slots:
    void escapesDesktopStrings_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        QTest::newRow("plain") << "MP4 (.mp4)" << "MP4 (.mp4)";
        // C++ doubles the backslashes once more: the input is the three characters a\b and the
        // expected text has two backslashes in the middle.
        QTest::newRow("backslash doubled") << "a\\b" << "a\\\\b";
        QTest::newRow("backslash before quote") << "\\\"" << "\\\\\"";
        QTest::newRow("newline") << "a\nb" << "a\\nb";
        QTest::newRow("tab and return") << "a\tb\rc" << "a\\tb\\rc";
        // Blanks become \s at the two ends, where a reader may trim them; the one in the middle
        // stays. A lone blank is both ends at once and is still escaped once, as the next row
        // shows.
        QTest::newRow("blanks at the ends") << " a b " << "\\sa b\\s";
        QTest::newRow("single blank") << " " << "\\s";
        QTest::newRow("shell characters untouched") << "\"'$`%;#" << "\"'$`%;#";
        QTest::newRow("empty") << "" << "";
    }

    void escapesDesktopStrings()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(escapeDesktopString(text), expected);
    }

    void quotesExecArguments_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("expected");

        QTest::newRow("plain word bare") << "mp4" << "mp4";
        QTest::newRow("option bare") << "--hand-off" << "--hand-off";
        QTest::newRow("plain path bare") << "/usr/bin/tavrinmc-menuext" << "/usr/bin/tavrinmc-menuext";
        QTest::newRow("blank") << "ogg -vn" << "\"ogg -vn\"";
        QTest::newRow("double quote") << "a\"b" << "\"a\\\"b\"";
        QTest::newRow("backtick") << "`id`" << "\"\\`id\\`\"";
        QTest::newRow("dollar") << "$HOME" << "\"\\$HOME\"";
        QTest::newRow("backslash") << "a\\b" << "\"a\\\\b\"";
        // A percent sign starts a field code in an Exec value, so a bare %F here would be replaced
        // by the selected files.
        QTest::newRow("percent doubled") << "100%F" << "\"100%%F\"";
        QTest::newRow("single quote needs no escape") << "it's" << "\"it's\"";
        // The newline stays raw at this level; turning it into \n is the work of
        // escapeDesktopString().
        QTest::newRow("newline kept inside quotes") << "a\nb" << "\"a\nb\"";
        QTest::newRow("non-ASCII quoted") << "Vidéos" << "\"Vidéos\"";
        // Without the quotes an empty argument would vanish and the ones after it would move up.
        QTest::newRow("empty stays an argument") << "" << "\"\"";
    }

    void quotesExecArguments()
    {
        QFETCH(QString, argument);
        QFETCH(QString, expected);
        QCOMPARE(quoteExecArgument(argument), expected);
    }

    void quotesShellWords_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("expected");

        QTest::newRow("plain word bare") << "mp4" << "mp4";
        QTest::newRow("plain path bare") << "/opt/tmc/tavrinmc-menuext" << "/opt/tmc/tavrinmc-menuext";
        QTest::newRow("blank") << "ogg -vn" << "'ogg -vn'";
        // Nothing can be escaped inside single quotes, so the quoted stretch is closed, an escaped
        // quote added and a new stretch opened: 'it' then \' then 's'.
        QTest::newRow("single quote") << "it's" << "'it'\\''s'";
        QTest::newRow("dollar and backtick") << "$HOME `id`" << "'$HOME `id`'";
        QTest::newRow("double quote and backslash") << "\"\\" << "'\"\\'";
        QTest::newRow("newline") << "a\nb" << "'a\nb'";
        // Left bare, the shell would replace it with the home folder.
        QTest::newRow("tilde") << "~" << "'~'";
        QTest::newRow("empty") << "" << "''";
    }

    void quotesShellWords()
    {
        QFETCH(QString, word);
        QFETCH(QString, expected);
        QCOMPARE(quoteShellWord(word), expected);
    }

    // The shell itself reads every quoted word back unchanged, as one argument.
    void shellReadsQuotedWordsBack_data()
    {
        QTest::addColumn<QString>("word");

        QTest::newRow("blank") << "ogg -vn";
        QTest::newRow("quotes") << "'\"it's\"'";
        QTest::newRow("expansions") << "$HOME $(id) `id` ${x:-y} *";
        QTest::newRow("separators") << "a;b&c|d>e<f";
        // Ends in a newline on purpose. The output is read straight from the pipe, so the newline
        // that a shell's $(...) would strip has to arrive.
        QTest::newRow("newline") << "a\nb\n";
        QTest::newRow("backslashes") << "\\\\n\\";
        QTest::newRow("leading dash") << "-e";
        QTest::newRow("empty") << "";
    }

    void shellReadsQuotedWordsBack()
    {
        QFETCH(QString, word);
        QProcess shell;
        // printf repeats its format for each further argument, so one word gives "word|end|". If a
        // blank split the word, "ogg -vn" would give "ogg|-vn|end|" and the comparison would fail.
        // The word is an argument and not the format, so its backslashes and percent signs are not
        // interpreted.
        shell.start(QStringLiteral("/bin/sh"),
                    {QStringLiteral("-c"), QStringLiteral("printf '%s|' ") + quoteShellWord(word) + QStringLiteral(" end")});
        QVERIFY(shell.waitForFinished());
        QCOMPARE(shell.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(shell.readAllStandardOutput()), word + QStringLiteral("|end|"));
    }
};

QTEST_GUILESS_MAIN(EntryQuotingTest)
#include "tst_entry_quoting.moc"
