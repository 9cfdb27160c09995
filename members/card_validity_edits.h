#pragma once
// The issue date and validity a card prints, as both card printers offer
// them: "Data de Expedição" (`EditDAT_E`), "Mês" (`EditMES`) and "Ano"
// (`EditANO`), proposed as today and the previous month of next year.
#include <QString>

class QComboBox;
class QDateEdit;
class QWidget;

struct CardValidityEdits {
    QDateEdit *EditDAT_E = nullptr;
    QComboBox *EditMES = nullptr;
    QComboBox *EditANO = nullptr;

    // The three edits, children of `parent`; the month list filled.
    static CardValidityEdits Make(QWidget *parent);
    // Today, the previous month (December in January) and the 51 years from
    // this one with the next selected.
    void ShowDefaults() const;
    // "Março / 2027".
    QString Validity() const;
};
