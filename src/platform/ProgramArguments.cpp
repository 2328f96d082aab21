/*
 * Encodes the program and its arguments first, then collects pointers into those strings, which
 * stay valid because encoded is not changed afterwards.
 */
#include "platform/ProgramArguments.h"

#include <QFile>

ProgramArguments::ProgramArguments(const QString &program, const QStringList &arguments)
{
    encoded.reserve(std::size_t(arguments.size()) + 1);
    encoded.push_back(QFile::encodeName(program));
    for (const QString &argument : arguments)
        encoded.push_back(QFile::encodeName(argument));
    for (QByteArray &text : encoded)
        pointers.push_back(text.begin());
    pointers.push_back(nullptr);
}
