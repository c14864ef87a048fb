#pragma once

#include <QCursor>

namespace faq {

// The pointer shown over a question link: a hand pointing up with the index
// finger, 32 x 32, two colours, hot spot on the fingertip.
QCursor LinkCursor();

inline constexpr int kLinkCursorHotX = 13;
inline constexpr int kLinkCursorHotY = 9;

}  // namespace faq
