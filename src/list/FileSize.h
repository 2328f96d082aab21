#pragma once

#include <QString>
#include <QtGlobal>

// The size in bytes of what the directory entry at the path names, following a link;
// 0 when there is no such entry. A folder has size 0.
quint64 fileSize(const QString &path);
