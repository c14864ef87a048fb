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
      mProblem(new orbelin::ProblemLabel(this)) {
    setObjectName("FindDialog");
    setWindowTitle(tr("Find"));
    mFindText->setObjectName("FindText");
    mHexBytes->setObjectName("HexBytes");
    mTextChoice->setObjectName("TextChoice");
    mHexBytes->setChecked(true);

    auto* label = new QLabel(tr("&Find:"), this);
    label->setBuddy(mFindText);
    auto* choices = new QHBoxLayout;
    choices->addWidget(mHexBytes);
    choices->addWidget(mTextChoice);
    choices->addStretch();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    // The dialog grows to show a problem whole when one is shown.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(label);
    layout->addWidget(mFindText);
    layout->addLayout(choices);
    layout->addWidget(mProblem);
    layout->addWidget(buttons);
    // Wide enough for a dozen bytes typed with spaces.
    mFindText->setMinimumWidth(mFindText->fontMetrics().horizontalAdvance(QString(40, 'W')));

    connect(buttons, &QDialogButtonBox::accepted, this, &FindDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &FindDialog::reject);
    // A problem shown is about what was typed before.
    connect(mFindText, &QLineEdit::textEdited, mProblem, &QLabel::hide);
    connect(mTextChoice, &QRadioButton::toggled, mProblem, &QLabel::hide);
}

void FindDialog::SetQuery(const QString& text, bool asText) {
    mFindText->setText(text);
    mFindText->selectAll();
    (asText ? mTextChoice : mHexBytes)->setChecked(true);
}

QString FindDialog::Text() const { return mFindText->text(); }

bool FindDialog::AsText() const { return mTextChoice->isChecked(); }

void FindDialog::accept() {
    const std::string typed = mFindText->text().toStdString();
    mPattern = AsText() ? TextPattern(typed, orbelin::CodePage::System()) : ParseHexPattern(typed);
    if (!mPattern) {
        mProblem->Show(AsText() ? tr("Type a text to find; every character of it must be in the system's code page.")
                                : tr("Type pairs of hex digits, such as 8B 45 ?? 08, with ?? for any byte."));
        mFindText->setFocus();
        mFindText->selectAll();
        return;
    }
    QDialog::accept();
}

}  // namespace dravel
