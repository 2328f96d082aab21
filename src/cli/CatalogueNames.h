#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// What the terminal program adds to the catalogue's lookups for the names a user types.

// Why a format's name cannot be taken (formatsNamed): the formats it names, each by its name.
QString ambiguityText(const QString &name, const QList<int> &formats);

// A position of the "Channels" list by its label, ignoring case; a hyphen stands for the
// blank ("no-audio").
std::optional<int> findChannels(QStringView label);
