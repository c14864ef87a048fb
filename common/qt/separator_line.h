#pragma once

#include <QFrame>

class QWidget;

namespace orbelin {

// A horizontal line between groups of controls; sunken, it is the designs'
// grey line with a white one along it.
QFrame* SeparatorLine(QWidget* parent, QFrame::Shadow shadow = QFrame::Sunken);

}  // namespace orbelin
