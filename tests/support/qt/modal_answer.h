#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace orbelin::test {

// Runs answer on the next modal dialog once it is up, so that a test can call
// something that blocks in exec(); armed before the call. When no dialog has
// come up after timeoutMs it warns and rejects whatever is modal then (closes
// it, if it is no dialog), so that the call returns and the test fails on what
// it checks instead of hanging.
inline void AnswerNextModal(std::function<void(QDialog*)> answer, int timeoutMs = 5000) {
    auto* timer = new QTimer;
    auto* clock = new QElapsedTimer;
    clock->start();
    timer->setInterval(10);
    const auto done = [timer, clock] {
        timer->stop();
        timer->deleteLater();
        delete clock;
    };
    QObject::connect(timer, &QTimer::timeout, [answer, timeoutMs, clock, done] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<QDialog*>(modal);
        if (dialog != nullptr && dialog->isVisible()) {
            done();
            answer(dialog);
        } else if (clock->elapsed() > timeoutMs) {
            done();
            qWarning("no modal dialog came up within %d ms", timeoutMs);
            if (dialog != nullptr) {
                dialog->reject();
            } else if (modal != nullptr) {
                modal->close();
            }
        }
    });
    timer->start();
}

}  // namespace orbelin::test
