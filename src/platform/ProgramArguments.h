#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// The argument vector with which a program is started directly, without a shell: the
// program's path, then every argument exactly as given, each encoded as file names are,
// ended by a null pointer.
class ProgramArguments
{
public:
    ProgramArguments(const QString &program, const QStringList &arguments);
    ProgramArguments(const ProgramArguments &) = delete;
    ProgramArguments &operator=(const ProgramArguments &) = delete;

    const char *program() const { return pointers.front(); }
    char *const *argv() const { return pointers.data(); }

private:
    std::vector<QByteArray> encoded;
    std::vector<char *> pointers;
};
