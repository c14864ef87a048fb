#pragma once

#include <QLocale>
#include <QString>

namespace orbelin {

// The locale a host language name stands for: the host names languages as
// Qt names them in English ("English", "Greek"). C for a name Qt does not know.
QLocale HostLanguageLocale(const QString& languageName);

// Puts the texts of our own that the host's language file does not hold, and
// Qt's own (the standard buttons of message boxes and dialogs), into the
// host's language, replacing the language an earlier call chose. Ours are
// built into the program (:/translations/orbelin_<code>.qm); Qt's come from
// its translations folder where the system has them, and ours carry the few
// Qt texts the windows show for languages it has not (Debian's Qt has no
// Greek). A language with neither keeps the English texts.
void UseHostLanguage(const QString& languageName);

}  // namespace orbelin
