#pragma once

#include <QDialog>
#include <cstdint>

#include "exe_header.h"

class QLabel;
class QLineEdit;

namespace dravel {

// Asks for an offset to list from: hex digits, with or without 0x, or the
// listing's own 0001:0A2F; or one of the places the program's headers name.
// It closes only on an offset inside the data; anything else is said in the
// dialog, which stays open.
class GoToDialog : public QDialog {
    Q_OBJECT

public:
    GoToDialog(std::uint32_t dataLength, const ExeHeader& header, QWidget* parent = nullptr);

    // The offset chosen, once the dialog is accepted.
    std::uint32_t Offset() const { return mOffset; }

    void accept() override;

private:
    void AddPlace(const QString& objectName, const QString& text, std::uint32_t offset);
    void Refuse(const QString& message);

    std::uint32_t mDataLength;
    std::uint32_t mOffset = 0;
    QLineEdit* mText;
    QLabel* mMessage;
};

}  // namespace dravel
