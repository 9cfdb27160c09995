#pragma once
// The installation's parameters: the one PAR row that every report footer,
// every default of the posting and billing forms and the membership cards
// read. The form shows every column but the key as an editable control, keeps
// the row's four images (the report logo and the card's two pictures and
// background) and writes the row back with one update statement, together
// with the images, in one transaction. After a save the shared copy of the
// row (QPAR) and the two defaults taken from it are refreshed.
//
// Texts are stored as typed, apostrophes included: this is the one form of
// the program that lets the apostrophe through.
#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class LookupPair;
struct RegisterPair;
class QCheckBox;
class QImage;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class TFloatEdit;
class TRadioGroup;

class TFPAR : public QDialog {
    Q_OBJECT
public:
    explicit TFPAR(QWidget *parent = nullptr);
    ~TFPAR() override;

    QPushButton *B_SALVAR = nullptr;
    QPushButton *B_CANCELAR = nullptr;
    QStatusBar *Status = nullptr;
    QTabWidget *PC_PAR = nullptr;
    QWidget *TS_GER = nullptr;
    QWidget *TS_CADGER = nullptr;
    QWidget *TS_FIN = nullptr;
    QWidget *TS_COB = nullptr;
    QWidget *TS_ASS = nullptr;

    // "Geral".
    QLineEdit *EditCOD = nullptr;
    QLineEdit *EditRODAPE = nullptr;
    TFloatEdit *EditLIMITE = nullptr;
    QLineEdit *EditIMPREC = nullptr;
    TRadioGroup *EditTIP_REC = nullptr;
    TRadioGroup *EditTIP_CART = nullptr;
    TRadioGroup *RG_DIA_UTIL = nullptr;

    // "Cadastro Geral": per kind of counterparty (1 clients .. 5 others) the
    // "Permitir Cadastro" box and its two finance boxes.
    QCheckBox *EditCG[5] = {};
    QCheckBox *EditCG_C[5] = {};
    QCheckBox *EditCG_D[5] = {};

    // The twelve references, in the order the form fills their names.
    LookupPair *PMV = nullptr;       // default movement folder
    LookupPair *TIP_COB = nullptr;   // default billing type
    LookupPair *GTIP_COB = nullptr;  // union-contribution guides
    LookupPair *GTIP_DOC = nullptr;
    LookupPair *GPLC = nullptr;
    LookupPair *ETIP_COB = nullptr;  // company slips
    LookupPair *ETIP_DOC = nullptr;
    LookupPair *EPLC = nullptr;
    LookupPair *ATIP_COB = nullptr;  // member slips
    LookupPair *ATIP_DOC = nullptr;
    LookupPair *APLC = nullptr;
    LookupPair *CCX = nullptr;       // cash composition of the collections
    QList<LookupPair *> Pairs() const;

    // "Carteirinha Associado".
    QLineEdit *EditSIN1 = nullptr;
    QLineEdit *EditSIN2 = nullptr;
    QLineEdit *EditSIN3 = nullptr;
    QLineEdit *EditSIN_ABREV = nullptr;
    QLineEdit *EditENDTEL1 = nullptr;
    QLineEdit *EditENDTEL2 = nullptr;
    QLineEdit *EditMSG1 = nullptr;
    QLineEdit *EditMSG2 = nullptr;
    QLineEdit *EditMSG3 = nullptr;
    QLineEdit *EditMSG_TIT = nullptr;

    // The four images: 0 the report logo (EditLOGO), 1 and 2 the card's
    // pictures, 3 its background (EditIMAGEM1..3).
    static constexpr int ImageCount = 4;
    QLabel *Image(int slot) const { return m_images[slot]; }
    QCheckBox *Stretch(int slot) const { return m_stretch[slot]; }
    QPushButton *SearchImageButton(int slot) const { return m_search[slot]; }
    QPushButton *ClearImageButton(int slot) const { return m_clear[slot]; }
    // The IMG key of the image of `slot` for the row `cod`: "000", "000-1"...
    static QString ImageRecordId(const QString &cod, int slot);

    // Every column but the key, in the table's order, as the save writes them.
    QList<QPair<QString, QString>> ColumnValues() const;
    // The save's statement for the values on screen.
    QString UpdateStatement() const;

    // Handlers.
    void FormShow();
    void B_SALVARClick();
    void B_CANCELARClick();
    void BUSCAR_IMAGEMClick(int slot);
    void LIMPAR_IMAGEMClick(int slot);
    void EditSTRETCHClick(int slot);
    void EditCGClick(int group); // 1..5

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildWindow();
    QWidget *buildGeneralPage();
    QWidget *buildRegistrationPage();
    QWidget *buildFinancePage();
    QWidget *buildBillingPage();
    QWidget *buildCardPage();
    QWidget *imageBox(int slot, const QString &caption, const QString &searchCaption, const QString &clearCaption,
                      int width, int height);
    LookupPair *pair(const RegisterPair &reference, const QString &codeEdit, const QString &nameEdit,
                     const QString &buttonName, const QString &billingKind = {}, bool billingKindSet = false);
    void showImage(int slot, const std::optional<QImage> &image);
    bool FormKeyPress(QKeyEvent *event);
    // Runs `work`, showing a database or file failure instead of letting it
    // reach the event loop. False when it failed.
    bool guarded(const std::function<void()> &work);

    QLabel *m_images[ImageCount] = {};
    QCheckBox *m_stretch[ImageCount] = {};
    QPushButton *m_search[ImageCount] = {};
    QPushButton *m_clear[ImageCount] = {};
};
