#pragma once

#include <QLabel>

namespace orbelin {

// What a dialog says when it refuses what was typed: one look for every
// dialog (dark red, wrapped), hidden until there is something to say.
class ProblemLabel : public QLabel {
    Q_OBJECT

public:
    explicit ProblemLabel(QWidget* parent = nullptr);

    void Show(const QString& text);
};

}  // namespace orbelin
