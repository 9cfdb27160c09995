#pragma once
// Filling an address from its postal code. Leaving the postal-code edit looks
// the code up in the optional postal-code database: a street's code fills the
// city (with its state and registered code), the bairro and the street where
// they are still empty; a code that covers a whole locality fills the city
// while the bairro is empty. The button beside the edit opens the postal-code
// search and fills from the code chosen there. Without the postal-code
// database both do nothing.
#include <QObject>
#include <QString>
#include <functional>

class CityBlock;
class QAbstractButton;
class QLineEdit;

class PostalCodeFill : public QObject {
    Q_OBJECT
public:
    // `postalCode` is the code edit (EditCEP); `button` (SB_C_CEP) may be null.
    PostalCodeFill(QLineEdit *postalCode, CityBlock *city, QLineEdit *bairro, QLineEdit *street,
                   QAbstractButton *button = nullptr, QObject *parent = nullptr);

    // Shows the postal-code search modally and returns the code chosen (empty
    // when none); the form passes it in, as the search lives above the widgets.
    std::function<QString()> PostalCodeSearch;
    // Written into `Tela` after the search; empty: the postal-code edit's window's name.
    QString TelaName;

    // Fills from the code in the postal-code edit (EditCEPExit).
    void EditCEPExit();
    // Opens the search and fills from its code (SB_C_CEPClick).
    void SB_C_CEPClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillCity(const QString &name, const QString &state);

    QLineEdit *m_cep;
    CityBlock *m_city;
    QLineEdit *m_bairro;
    QLineEdit *m_street;
};
