/*
 * Builds a one-pixel horizontal QFrame line under parent, with the chosen shadow.
 */
#include "separator_line.h"

namespace orbelin {

QFrame* SeparatorLine(QWidget* parent, QFrame::Shadow shadow) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(shadow);
    line->setLineWidth(1);
    return line;
}

}  // namespace orbelin
