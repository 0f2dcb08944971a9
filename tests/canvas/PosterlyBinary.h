#pragma once
// The built application, run as a child process the way a user runs it.
#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QStringList>

namespace posterly_process {

inline QString binary() {
    const QString dir = QCoreApplication::applicationDirPath();
    for (const QString& candidate : {dir + "/../app/posterly", dir + "/../../app/posterly"})
        if (QFileInfo(candidate).isExecutable())
            return QFileInfo(candidate).canonicalFilePath();
    return {};
}

struct Result {
    bool finished = false; // exited on its own (no crash, no abort, no time-out)
    int exitCode = -1;
    QByteArray out, err;
};

// Runs it without a display, with the given extra environment. The time limit is generous: the
// sanitizer build on a busy machine reads the installed map data ten times slower than usual.
inline Result run(const QStringList& args, const QStringList& extraEnvironment = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(var);
    for (const QString& assignment : extraEnvironment)
        env.insert(assignment.section('=', 0, 0), assignment.section('=', 1));
    p.setProcessEnvironment(env);
    p.start(binary(), args);
    Result r;
    if (!p.waitForFinished(300000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.finished = p.exitStatus() == QProcess::NormalExit;
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

} // namespace posterly_process
