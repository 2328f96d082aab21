#include "probe/MediaReader.h"

#include <QJsonDocument>

#include <cstdio>
#include <iostream>
#include <string>

// tavrinmc-probe: reads a request per line on its standard input, {"path": "..."}, and
// answers each with the file's media record as one line of JSON. It ends when its input
// does. The program keeps a few of these running, so that what a hostile file does to a
// demuxer ends here rather than in the program.
int main()
{
    std::ios::sync_with_stdio(false);
    std::string line;
    while (std::getline(std::cin, line)) {
        const QJsonDocument request = QJsonDocument::fromJson(QByteArray::fromStdString(line));
        const QString path = request.object().value(QLatin1StringView("path")).toString();
        const MediaRecord record = path.isEmpty()
                                       ? failedRecord(path, Examination::NotMedia, QStringLiteral("No file was named."))
                                       : readMedia(path);
        const QByteArray answer = QJsonDocument(mediaRecordToJson(record)).toJson(QJsonDocument::Compact);
        std::fwrite(answer.constData(), 1, std::size_t(answer.size()), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    return 0;
}
