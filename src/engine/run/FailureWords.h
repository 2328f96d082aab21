#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

// What a failed conversion means, in plain words, from what ffmpeg printed: the stream
// that the container cannot hold (RefusedStream), else the first recognised complaint
// of ffmpeg's (FailureWords.cpp's table: a full disk, a file that is not there, a
// missing encoder, a source that is not media, ...). None when ffmpeg's text holds
// nothing recognised.
std::optional<QString> failureInWords(QByteArrayView converterOutput, QStringView outputPath);

// A failed row's text: the plain words, when there are, as its first line, then the
// text that tells how ffmpeg ended and what it said.
QString explainedFailure(const QString &errorText, QByteArrayView converterOutput, QStringView outputPath);
