#pragma once
// The users: who may log in, in which group, and with which rights on every
// guarded form (the rights grid of the edit page).
#include "app/maintenance_form.h"

class QPlainTextEdit;
class QTableWidget;
class QToolButton;

class TFUSR_P : public MaintenanceForm {
    Q_OBJECT
public:
    explicit TFUSR_P(QWidget *parent = nullptr);

    static RegisterDescription Describe();

    QTableWidget *G_SEG = nullptr;
    QPlainTextEdit *MSQL = nullptr;
    QToolButton *SB_USR_GRU = nullptr;

    // Fills the rights grid: a new user's defaults, or the rights of `userId`
    // completed with the defaults of the forms it has no row for.
    void MontarListaSEG(bool newUser, const QString &userId);
    void LimparListaSEG();
    // Double click on a cell of the rights grid (grid row from 1).
    void G_SEGDblClick(int row, int column);
    void EditID_USR_GRUExit();
    void EditUSR_GRUNOMExit();
    void SB_USR_GRUClick();

protected:
    void LoadRow(const QString &key) override;
    void NewRowDefaults() override;
    bool Validate() override;
    void SaveChildRows(const QString &key, bool inserting) override;
    QString SeenDigest(const QString &key, bool lock) override;
    QString RefusalRecordId(const QString &right) const override;
    QString PrintRecordId() const override;
    QString CustomFieldValue(const FieldSpec &spec) const override;
    void SetCustomFieldValue(const FieldSpec &spec, const QVariant &value) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void takeGroup(const QString &code);

    QString m_storedPassword; // the scrambled password of the row shown
};
