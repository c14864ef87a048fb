#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>

class QWidget;

namespace orbelin {

// Every message box of the programs goes through here, so tests can record
// the call instead of answering a modal box.
using MessageBoxHandler =
    std::function<void(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text)>;

void ShowMessage(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text);

// Replaces the handler; returns the previous one. An empty handler restores the real box.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// A question with Yes and No, through the same kind of seam; true for Yes.
using QuestionHandler = std::function<bool(QWidget* parent, const QString& caption, const QString& text)>;

bool AskQuestion(QWidget* parent, const QString& caption, const QString& text);

QuestionHandler SetQuestionHandler(QuestionHandler handler);

}  // namespace orbelin
