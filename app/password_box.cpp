#include "password_box.h"

#include "app/password.h"

#include <QLineEdit>
#include <QValidator>

namespace {
// Upper-cases what is typed or pasted, so the box shows what will be compared.
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};
}

void SetupPasswordBox(QLineEdit *edit)
{
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    edit->setMaxLength(kPasswordMaxLength);
    edit->setValidator(new UpperCaseValidator(edit));
}
