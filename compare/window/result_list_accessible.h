#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace compare {

// Lets screen readers and other assistive tools read the results list: a
// list with one cell per result line, built only for the rows asked for.
QAccessibleInterface* ResultListAccessibleFactory(const QString& className, QObject* object);

}  // namespace compare
