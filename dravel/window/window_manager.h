#pragma once

class QWidget;

namespace dravel {

// Whether a maximise asked of window but not yet seen will still come. On X11
// only a running window manager carries it out; elsewhere the platform does.
bool MaximiseWillCome(const QWidget& window);

}  // namespace dravel
