#pragma once
// The configuration form of the credit and debit charts (`TFGRA_CRE_C`,
// `TFGRA_DEB_C`): grouping, chart type, values and legend, a range of
// counterparties and a period of issue dates; Imprimir previews the chart's
// page and logs the run. One class serves both, built with the texts of each.
#include "finance_reports/credit_debit_chart_page.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

class TFGRA_C : public QDialog {
    Q_OBJECT
public:
    explicit TFGRA_C(CreditDebitChartTexts texts, QWidget *parent = nullptr);

    const CreditDebitChartTexts &Texts() const { return m_texts; }

    QComboBox *EditAGR = nullptr;
    QComboBox *CB_TIPO_GRAFICO = nullptr;
    QCheckBox *CB_VLR = nullptr;
    QCheckBox *CB_LEG = nullptr;
    QLineEdit *EditCADGER_I = nullptr;
    QLineEdit *EditCADGER_F = nullptr;
    QDateEdit *EditDAT_I = nullptr;
    QDateEdit *EditDAT_F = nullptr;
    QPushButton *B_IMPRIMIR = nullptr;
    QPushButton *B_CANCELAR = nullptr;

    // The statement of the last run.
    QString LastStatement() const { return m_lastStatement; }
    // The choices on screen.
    CreditDebitChartRequest Request() const;

public slots:
    void FormShow();
    void EditCADGERExit(QLineEdit *edit);
    void B_IMPRIMIRClick();
    void B_CANCELARClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();

    CreditDebitChartTexts m_texts;
    QString m_lastStatement;
    bool m_inExit = false;
};
