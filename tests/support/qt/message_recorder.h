#pragma once

#include <QMessageBox>
#include <QString>
#include <utility>
#include <vector>

#include "message_box.h"

class QWidget;

namespace orbelin::test {

// While it lives, every box shown through ShowMessage or AskQuestion is
// recorded here instead of opening (a question with the Question icon, and
// answered as SetAnswer says, No unless told); the handlers it replaced come
// back when it goes.
class MessageRecorder {
public:
    struct Message {
        QMessageBox::Icon Icon;
        QString Caption;
        QString Text;
    };

    MessageRecorder()
        : mPrevious(SetMessageBoxHandler(
              [this](QWidget*, QMessageBox::Icon icon, const QString& caption, const QString& text) {
                  mMessages.push_back({icon, caption, text});
              })),
          mPreviousQuestion(SetQuestionHandler([this](QWidget*, const QString& caption, const QString& text) {
              mMessages.push_back({QMessageBox::Question, caption, text});
              return mAnswer;
          })) {}
    ~MessageRecorder() {
        SetMessageBoxHandler(std::move(mPrevious));
        SetQuestionHandler(std::move(mPreviousQuestion));
    }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    const std::vector<Message>& Messages() const { return mMessages; }
    // True answers the questions to come with Yes.
    void SetAnswer(bool yes) { mAnswer = yes; }

private:
    std::vector<Message> mMessages;
    MessageBoxHandler mPrevious;
    QuestionHandler mPreviousQuestion;
    bool mAnswer = false;
};

}  // namespace orbelin::test
