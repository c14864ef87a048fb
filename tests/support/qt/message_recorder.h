#pragma once

#include <QMessageBox>
#include <QString>
#include <utility>
#include <vector>

#include "message_box.h"

class QWidget;

namespace orbelin::test {

// While it lives, every box shown through ShowMessage is recorded here
// instead of opening; the handler it replaced comes back when it goes.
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
              })) {}
    ~MessageRecorder() { SetMessageBoxHandler(std::move(mPrevious)); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    const std::vector<Message>& Messages() const { return mMessages; }

private:
    std::vector<Message> mMessages;
    MessageBoxHandler mPrevious;
};

}  // namespace orbelin::test
