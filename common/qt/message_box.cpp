/*
 * Routes message boxes and yes/no questions through two replaceable handlers, each held in a
 * function-local static. When a handler is set, it takes the call; when it is empty, a real modal
 * QMessageBox is shown.
 */
#include "message_box.h"

#include <utility>

namespace orbelin {

namespace {

// Created on first use, so a handler can be set before any box is shown.
MessageBoxHandler& Handler() {
    static MessageBoxHandler handler;
    return handler;
}

QuestionHandler& Questions() {
    static QuestionHandler handler;
    return handler;
}

}  // namespace

void ShowMessage(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text) {
    if (Handler()) {
        Handler()(parent, icon, caption, text);
        return;
    }
    QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
    box.exec();
}

bool AskQuestion(QWidget* parent, const QString& caption, const QString& text) {
    if (Questions()) return Questions()(parent, caption, text);
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, parent);
    // Yes is the default button, so Enter answers Yes.
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

// std::exchange returns the handler it replaces, so a test can put the previous one back.
QuestionHandler SetQuestionHandler(QuestionHandler handler) { return std::exchange(Questions(), std::move(handler)); }

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    return std::exchange(Handler(), std::move(handler));
}

}  // namespace orbelin
