#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <utility>

namespace velmotra {

// Runs f in the thread of context (the user-interface thread for a window) and returns when it is done.
// From that thread itself it simply calls f.
template <typename F> void RunInGui(QObject* context, F&& f) {
    if (QThread::currentThread() == context->thread()) {
        f();
        return;
    }
    QMetaObject::invokeMethod(context, std::forward<F>(f), Qt::BlockingQueuedConnection);
}

} // namespace velmotra
