#pragma once

#include <QString>

// A file to add to the list: the name it is listed under, and where its output goes
// below the output folder.
struct NamedFile
{
    QString displayName;
    QString path;
    // The folder below the output folder that mirrors the file's place in a folder that
    // was added whole; empty for the output folder itself.
    QString outputSubfolder = {};
    // A file chosen by name stays listed whatever its probe finds; one that came with a
    // folder is listed only when it is media.
    bool keepIfUnsupported = true;
    // Why the file is listed as it is, Unsupported, without a probe: its name cannot
    // stand for it (see FolderFiles). Empty for a file to probe.
    QString refusal = {};
};
