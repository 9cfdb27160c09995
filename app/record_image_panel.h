#pragma once
// The picture of a record on its edit page (a member's photo, a bank's logo):
// a frame with the picture, the "Stretch" box that fits it to the frame at
// once, "&Buscar Foto" to choose a JPEG file and "&Excluir Foto" to clear it.
// Nothing is written here: the choice is left in ImportedImagePath (the file,
// or "EXC" to delete), which the form's save hands to SaveRecordImage.
#include <QFrame>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;

class RecordImagePanel : public QFrame {
    Q_OBJECT
public:
    // `caption` stands over the picture; `pictureSize` is the frame's size.
    RecordImagePanel(const QString &caption, const QSize &pictureSize, QWidget *parent = nullptr);

    QLabel *EditFOTO = nullptr;
    QCheckBox *EditSTRETCH = nullptr;
    QPushButton *BUSCAR_IMAGEM = nullptr;
    QPushButton *LIMPAR_IMAGEM = nullptr;

    // Shows a stored picture (none: an empty frame).
    void ShowImage(const std::optional<QImage> &image);
    bool HasImage() const;
    // "Sim" or "Nao" (no tilde), as the tables keep the stretch flag.
    QString StretchText() const;
    // The stored flag: only "Sim" stretches.
    void SetStretchText(const QString &stored);

    void BUSCAR_IMAGEMClick();
    void LIMPAR_IMAGEMClick();
    void EditSTRETCHClick();
};
