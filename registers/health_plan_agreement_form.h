#pragma once
// The health-plan agreements: each bound to one account of the chart of
// accounts, under which its charges are billed, with its price table by plan
// kind and age band that the monthly billing run reprices members from.
//
// The price table has an editor of its own on the edit page, usable only
// while an agreement is being altered: item browse (grid and item Novo,
// Alterar, Excluir) and item edit (the item's fields with item Gravar and
// Cancelar, the agreement's own Gravar and Cancelar held back meanwhile).
// Items are written the moment item Gravar or item Excluir is pressed; the
// agreement's Gravar or Cancelar neither saves nor undoes them. A band that
// shares an age with another band of the same plan kind is refused (see
// age_bands.h), so a stored overlap has to be mended before either item can
// be changed in any other way.
#include "app/maintenance_form.h"

class LookupPair;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QSpinBox;
class QTableWidget;

class TFCNV_P : public MaintenanceForm {
    Q_OBJECT
public:
    explicit TFCNV_P(QWidget *parent = nullptr);

    static RegisterDescription Describe();

    // Search group extras.
    QComboBox *CB_STATUS = nullptr;
    QCheckBox *CB_ITP = nullptr;

    LookupPair *PLC = nullptr; // EditID_PLC / EditPLCNOM / SB_PLC

    // The price-table editor.
    QTableWidget *G_LISTACNV_TBL = nullptr;
    QWidget *P_CNV_TBL = nullptr;
    QLineEdit *EditCODCNV_TBL = nullptr;
    QComboBox *EditPLANO = nullptr;
    QSpinBox *EditIDADE_I = nullptr;
    QSpinBox *EditIDADE_F = nullptr;
    TFloatEdit *EditPRE_E = nullptr;
    TFloatEdit *EditPRE_A = nullptr;
    QDateEdit *EditDAT_UA = nullptr;
    QPushButton *B_NOVOCNV_TBL = nullptr;
    QPushButton *B_ALTERARCNV_TBL = nullptr;
    QPushButton *B_EXCLUIRCNV_TBL = nullptr;
    QPushButton *B_GRAVARCNV_TBL = nullptr;
    QPushButton *B_CANCELARCNV_TBL = nullptr;
    // The item edit kind (P_CNV_TBL's Tag): 0 a new item, 1 an altered one.
    int ItemEditKind() const { return m_itemKind; }
    bool InItemEdit() const;

    // The list statement of the current search; empty when an incomplete
    // date is searched (no search runs then).
    QString AgreementListQuery() const;
    // The statements that delete agreement `key`, in the order they run.
    static QStringList DeleteStatements(const QString &key);

    // Price grid, in grid numbering (row 0 the titles, at least one data row).
    int ItemRow() const;
    int ItemRowCount() const;
    QString ItemCell(int column, int row) const;
    QString CurrentItemKey() const;
    void SetItemRow(int row);

    void EditSITClick();
    void AtivarButoesCNV_TBL();
    void DesativarButoesCNV_TBL();
    void DesativarTudoCNV_TBL();
    // Refills the price grid with agreement `agreement`'s items and selects `itemKey` (else the first).
    void MontarListaCNV_TBL(const QString &agreement, const QString &itemKey = {});
    void LimparListaCNV_TBL();
    void G_LISTACNV_TBLClick();
    void B_NOVOCNV_TBLClick();
    void B_ALTERARCNV_TBLClick();
    void B_EXCLUIRCNV_TBLClick();
    void B_GRAVARCNV_TBLClick();
    void B_CANCELARCNV_TBLClick();
    void CB_STATUSChange();

public slots:
    void B_NOVOClick() override;
    void B_ALTERARClick() override;
    void B_GRAVARClick() override;

protected:
    QString ListStatement(const SearchItem &item, const QString &typedText, bool anywhere) const override;
    bool SearchAllowed() override;
    QStringList DeletionStatements(const QString &key) const override;
    void PrintList() override;
    void LoadRow(const QString &key) override;
    void NewRowDefaults() override;
    bool Validate() override;
    bool DuplicateFound(bool inserting, const QString &key) override;
    QString InsertStatement(const QString &key) const override;
    QString UpdateStatement(const QString &key) const override;

private:
    void buildPriceEditor();
    void setItemFieldsEnabled(bool enabled);
    void showItemDefaults();
    void showItemOfRow(int row);
    // The price grid read again after its current item left the table
    // (deleted here, or by another station), the item that took its place
    // selected.
    void relistItemsWithoutCurrent();
    int m_itemKind = 0;
    QString m_lastItemKey; // the item saved last, selected when the grid is filled
    bool m_fillingItems = false;
};
