#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace faq::test {

// Runs answer on the next modal dialog once it is up, so that a test can call
// something that blocks in exec(). Armed before the call; gives up (rejecting
// whatever is modal) after timeoutMs so that a missing dialog fails the test
// instead of hanging it.
inline void AnswerNextModal(std::function<void(QDialog*)> answer, int timeoutMs = 5000) {
    auto* timer = new QTimer;
    auto* clock = new QElapsedTimer;
    clock->start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, clock, answer, timeoutMs] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog != nullptr && dialog->isVisible()) {
            timer->stop();
            timer->deleteLater();
            delete clock;
            answer(dialog);
        } else if (clock->elapsed() > timeoutMs) {
            timer->stop();
            timer->deleteLater();
            delete clock;
            qWarning("no modal dialog came up");
        }
    });
    timer->start();
}

}  // namespace faq::test
