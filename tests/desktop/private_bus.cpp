/*
 * Runs a dbus-daemon of the tests' own as a child process and gives clients its address through
 * their environment. Address() and Environment() hold only once the constructor has read the
 * daemon's address. RunClient waits on a client by running this process's event loop, while
 * WaitFor polls by sleeping.
 */
#include "private_bus.h"

#include <QEventLoop>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

PrivateBus::PrivateBus()
{
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                    QStringLiteral("--print-address=1")});
    // --print-address=1 writes the address as one line on standard output. If none comes within
    // kClientTimeoutMs, m_address stays empty.
    if (m_daemon.waitForReadyRead(kClientTimeoutMs))
        m_address = QString::fromUtf8(m_daemon.readLine().trimmed());
}

PrivateBus::~PrivateBus()
{
    m_daemon.kill();
    m_daemon.waitForFinished();
}

QProcessEnvironment PrivateBus::Environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    return env;
}

std::string RunClient(const QProcessEnvironment& env, const QString& program, const QStringList& arguments)
{
    QProcess client;
    client.setProcessEnvironment(env);
    QEventLoop loop;
    // The loop ends on exit, on a start failure such as a missing program, or on timeout, and
    // output is read in every case.
    QObject::connect(&client, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&client, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(kClientTimeoutMs, &loop, &QEventLoop::quit);
    client.start(program, arguments);
    // A running loop, not a blocking wait, lets a player in this process answer the client's
    // calls.
    loop.exec();
    return QString::fromUtf8(client.readAllStandardOutput()).trimmed().toStdString();
}

bool WaitFor(const std::function<bool()>& ready, int ms)
{
    QElapsedTimer waited;
    waited.start();
    while (!ready()) {
        if (waited.elapsed() > ms) return false;
        // WaitFor sleeps and runs no events, so it can wait only on players in other processes.
        QThread::msleep(100);
    }
    return true;
}
