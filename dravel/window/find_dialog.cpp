/*
 * Builds the find dialog: a query field, two radio buttons choosing hex bytes or text, a problem
 * label under the field, and OK and Cancel buttons. SetQuery fills the field and the choice before
 * the dialog opens. accept turns the typed text into a pattern of the chosen kind and closes only
 * when that works; otherwise the problem label says why and the dialog stays open. Text, AsText
 * and Pattern are what the caller reads once the dialog is accepted.
 */
#include "find_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "code_page.h"
#include "problem_label.h"

namespace dravel {

FindDialog::FindDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      mFindText(new QLineEdit(this)),
      mHexBytes(new QRadioButton(tr("&Hex bytes, ?? for any byte"), this)),
      mTextChoice(new QRadioButton(tr("&Text"), this)),
      mProblem(new orbelin::ProblemLabel(mFindText, this)) {
    setObjectName("FindDialog");
    setWindowTitle(tr("Find"));
    mFindText->setObjectName("FindText");
    mHexBytes->setObjectName("HexBytes");
    mTextChoice->setObjectName("TextChoice");
    // Hex bytes is the choice unless SetQuery picks text.
    mHexBytes->setChecked(true);

    auto* label = new QLabel(tr("&Find:"), this);
    label->setBuddy(mFindText);
    auto* choices = new QHBoxLayout;
    choices->addWidget(mHexBytes);
    choices->addWidget(mTextChoice);
    choices->addStretch();
    auto* layout = new QVBoxLayout(this);
    // The dialog grows to show a problem whole when one is shown.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(label);
    layout->addWidget(mFindText);
    layout->addLayout(choices);
    layout->addWidget(mProblem);
    layout->addWidget(orbelin::OkCancelButtons(this));
    // Wide enough for a dozen bytes typed with spaces.
    mFindText->setMinimumWidth(mFindText->fontMetrics().horizontalAdvance(QString(40, 'W')));

    // A problem shown is about what was typed before.
    connect(mTextChoice, &QRadioButton::toggled, mProblem, &QLabel::hide);
}

void FindDialog::SetQuery(const QString& text, bool asText) {
    mFindText->setText(text);
    // Selected so that typing at once replaces the last search.
    mFindText->selectAll();
    (asText ? mTextChoice : mHexBytes)->setChecked(true);
}

QString FindDialog::Text() const { return mFindText->text(); }

bool FindDialog::AsText() const { return mTextChoice->isChecked(); }

void FindDialog::accept() {
    const std::string typed = mFindText->text().toStdString();
    // On failure mPattern is left empty and the dialog stays open, so an empty Pattern never
    // leaves an accepted dialog.
    mPattern = AsText() ? TextPattern(typed, orbelin::CodePage::System()) : ParseHexPattern(typed);
    if (!mPattern) {
        // The message follows the kind chosen, since each kind refuses input for a different
        // reason.
        mProblem->Refuse(AsText() ? tr("Type a text to find; every character of it must be in the system's code page.")
                                  : tr("Type pairs of hex digits, such as 8B 45 ?? 08, with ?? for any byte."));
        return;
    }
    QDialog::accept();
}

}  // namespace dravel
