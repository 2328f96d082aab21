#pragma once

#include <QString>

// Why the folder chooser will not accept the folder of that name, as the message it
// shows before it lets the user choose again; empty when the folder can be accepted.
// Accepted is a folder that exists and can be opened, whose path fits outputFolder.
QString folderRefusal(const QString &name);
