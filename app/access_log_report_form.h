#pragma once
// The access-log report: the log rows of a range of users, of one guarded
// form or all, in one of four orders.
#include "common/report/list_report.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The report layout: title, "Página", logo and the range line on top; one
// line per log row with user, form, operation, date, time and record.
class TFRCA_I {
public:
    TFRCA_I();
    ListReport MOD_01;
    // Previews the rows of FDados->QAUX, from its first row.
    void Preview(QWidget *parent = nullptr);
};

class TFRCA : public QDialog {
    Q_OBJECT
public:
    explicit TFRCA(QWidget *parent = nullptr);

    QLineEdit *EditUSR_I = nullptr;
    QLineEdit *EditUSR_F = nullptr;
    QComboBox *CB_FORMS = nullptr;
    QRadioButton *RG_ORD[4] = {};
    QButtonGroup *RG_ORDGroup = nullptr;
    QPushButton *B_IMPRIMIR = nullptr;
    QPushButton *B_CANCELAR = nullptr;

    void FormShow();
    void EditUSR_IExit();
    void EditUSR_FExit();
    void B_IMPRIMIRClick();
    void B_CANCELARClick();

    // The statement that selects the log rows for the choices on screen;
    // `formId` is the key of the chosen form (empty with the box cleared).
    QString ReportQuery(const QString &formId) const;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void pickUser(QLineEdit *edit);
    bool m_picking = false;
};
