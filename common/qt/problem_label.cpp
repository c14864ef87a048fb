#include "problem_label.h"

namespace orbelin {

ProblemLabel::ProblemLabel(QWidget* parent) : QLabel(parent) {
    setObjectName("Problem");
    setWordWrap(true);
    setStyleSheet("color: #B00000");
    hide();
}

void ProblemLabel::Show(const QString& text) {
    setText(text);
    show();
}

}  // namespace orbelin
