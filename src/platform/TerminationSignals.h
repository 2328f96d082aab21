#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP into a Qt signal on the thread that made the object,
// so that a program asked to end stops its conversions and removes what they left half
// written, rather than dying with its children still running. One instance at a time;
// while it lives, those signals no longer end the process by themselves.
class TerminationSignals final : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

signals:
    void terminationRequested(int signalNumber);

private:
    void deliver();

    QSocketNotifier *notifier = nullptr;
};
