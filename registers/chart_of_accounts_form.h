#pragma once
// The chart of accounts: a short code that every reference uses and an
// eleven-digit account number that places the account in a five-level tree.
// While a number is typed, the accounts it falls under are shown level by level.
#include "app/maintenance_form.h"

#include <array>

class TFPLC_P : public MaintenanceForm {
    Q_OBJECT
public:
    explicit TFPLC_P(QWidget *parent = nullptr);

    static RegisterDescription Describe();
    // "01.02.03.04.005" from the stored "01020304005"; nothing for no number.
    static QString AccountNumberCell(const QVariant &value);

    QLabel *LabelN1 = nullptr;
    QLabel *LabelN2 = nullptr;
    QLabel *LabelN3 = nullptr;
    QLabel *LabelN4 = nullptr;
    QLabel *LabelN5 = nullptr;

public slots:
    void FormShow() override;
    void B_GRAVARClick() override;
    void B_CANCELARClick() override;
    void EditCNTEnter();
    void EditCNTChange();
    void EditCNTExit();

protected:
    void NewRowDefaults() override;
    QString PickedKey(bool byDoubleClick) const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *editCNT() const;
    void clearLevels();
    // Shows on level label `level` (1..5) the account numbered `number`, if any.
    void showAccount(int level, const QString &number);

    std::array<QLabel *, 5> m_levels{};
};
