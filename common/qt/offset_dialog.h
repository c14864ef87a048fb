#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>
#include <functional>

class QLineEdit;
class QVBoxLayout;

namespace orbelin {

class ProblemLabel;

// Asks for an offset: hexadecimal digits, with or without 0x, or the
// listing's own 0001:0A2F. It closes only on an offset that the window's
// check takes; anything else is said in the dialog, which stays open with
// the text selected for another try.
class OffsetDialog : public QDialog {
    Q_OBJECT

public:
    // What the window makes of an offset typed: empty when it can go there,
    // otherwise why not, in the user's language.
    using Check = std::function<QString(std::uint32_t offset)>;

    explicit OffsetDialog(Check check, QWidget* parent = nullptr);

    // A button below the field that goes to offset at once.
    void AddPlace(const QString& objectName, const QString& text, std::uint32_t offset);

    // The text the field holds: the last one typed, when the window keeps it.
    void SetText(const QString& text);
    QString Text() const;
    // The offset chosen, once the dialog is accepted.
    std::uint32_t Offset() const { return mOffset; }

    void accept() override;

private:
    Check mCheck;
    std::uint32_t mOffset = 0;
    QLineEdit* mText;
    ProblemLabel* mProblem;
    QVBoxLayout* mPlaces;
};

}  // namespace orbelin
