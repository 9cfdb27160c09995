#pragma once
// The movement folders: the union's own creditor identities, in whose name
// slips, charges, contracts and postings are issued. A natural or legal
// person with its documents, union code, contacts, activity and address.
//
// Beyond the template the form has the person-kind switch of captions and
// document mask, the document check on leaving it (and again at save, where
// its answer does not stop the save), the activity pair and the city block
// with the postal-code fill, and a search by registration date. Emptying a
// code on this form leaves its name and the city's state on the screen.
#include "app/maintenance_form.h"

class CityBlock;
class LookupPair;
class PostalCodeFill;
class QToolButton;

class TFPMV_P : public MaintenanceForm {
    Q_OBJECT
public:
    explicit TFPMV_P(QWidget *parent = nullptr);

    static RegisterDescription Describe();

    LookupPair *ATI = nullptr;  // EditID_ATI / EditATINOM / SB_ATI
    CityBlock *CID = nullptr;   // EditID_CID / EditCIDNOM / SB_CID / EditCIDEST
    PostalCodeFill *CepFill = nullptr;
    QToolButton *SB_CEP = nullptr;

    // The captions that follow the person kind (the edit fields' own labels).
    QLabel *LabelNOM = nullptr;
    QLabel *LabelFAN = nullptr;
    QLabel *LabelCNPJ = nullptr;
    QLabel *LabelIE = nullptr;
    QLabel *LabelIM = nullptr;

    // The list statement of the current search, two lines (one for a whole
    // date). Throws ConversionError for a whole date that does not exist.
    QString FolderListQuery() const;

    // Person kind: captions and the document's mask.
    void EditTIPClick();
    // Leaving the document: false when the user chose to correct it.
    bool EditCNPJExit();

protected:
    QString ListStatement(const SearchItem &item, const QString &typedText, bool anywhere) const override;
    void LoadRow(const QString &key) override;
    void NewRowDefaults() override;
    bool Validate() override;
    QString InsertStatement(const QString &key) const override;
    QString UpdateStatement(const QString &key) const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_askingDocument = false;
};
