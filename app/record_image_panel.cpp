/*
 * Builds a framed picture with its stretch box and two buttons, and keeps what the label shows in
 * step with the user's choice. Searching and clearing change two things: the label at once, and
 * AppState().ImportedImagePath, which stays behind for whoever saves the record. ShowImage touches
 * the label alone, so displaying a stored picture leaves that path as it was.
 */
#include "app/record_image_panel.h"

#include "app/image_chooser.h"
#include "app/record_lookup.h"
#include "common/app_state.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

RecordImagePanel::RecordImagePanel(const QString &caption, const QSize &pictureSize, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("P_FOTO"));
    setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(new QLabel(caption, this));
    EditFOTO = new QLabel(this);
    EditFOTO->setObjectName(QStringLiteral("EditFOTO"));
    EditFOTO->setFixedSize(pictureSize);
    EditFOTO->setAlignment(Qt::AlignCenter);
    EditFOTO->setFrameShape(QFrame::Box);
    EditFOTO->setScaledContents(true);
    layout->addWidget(EditFOTO, 0, Qt::AlignCenter);
    EditSTRETCH = new QCheckBox(QStringLiteral("Stretch"), this);
    EditSTRETCH->setObjectName(QStringLiteral("EditSTRETCH"));
    EditSTRETCH->setChecked(true);
    layout->addWidget(EditSTRETCH);
    auto *buttons = new QHBoxLayout;
    BUSCAR_IMAGEM = new QPushButton(QStringLiteral("&Buscar Foto"), this);
    BUSCAR_IMAGEM->setObjectName(QStringLiteral("BUSCAR_IMAGEM"));
    LIMPAR_IMAGEM = new QPushButton(QStringLiteral("&Excluir Foto"), this);
    LIMPAR_IMAGEM->setObjectName(QStringLiteral("LIMPAR_IMAGEM"));
    for (QPushButton *b : {BUSCAR_IMAGEM, LIMPAR_IMAGEM}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    connect(BUSCAR_IMAGEM, &QPushButton::clicked, this, [this] { BUSCAR_IMAGEMClick(); });
    connect(LIMPAR_IMAGEM, &QPushButton::clicked, this, [this] { LIMPAR_IMAGEMClick(); });
    connect(EditSTRETCH, &QCheckBox::clicked, this, [this] { EditSTRETCHClick(); });
}

// A null QImage, which is what a file that cannot be decoded yields, empties the frame just as a
// missing picture does.
void RecordImagePanel::ShowImage(const std::optional<QImage> &image)
{
    if (image && !image->isNull())
        EditFOTO->setPixmap(QPixmap::fromImage(*image));
    else
        EditFOTO->clear();
}

// Answers for the label, not the table: after LIMPAR_IMAGEMClick it is false although nothing has
// been deleted yet.
bool RecordImagePanel::HasImage() const
{
    return !EditFOTO->pixmap().isNull();
}

QString RecordImagePanel::StretchText() const
{
    return EditSTRETCH->isChecked() ? QStringLiteral("Sim") : QStringLiteral("Nao");
}

void RecordImagePanel::SetStretchText(const QString &stored)
{
    EditSTRETCH->setChecked(stored == QLatin1String("Sim"));
    // setChecked does not emit clicked, the signal the constructor connects, so the scaling is
    // applied by hand here.
    EditSTRETCHClick();
}

void RecordImagePanel::BUSCAR_IMAGEMClick()
{
    AppState().ImportImageMode = 1;
    {
        TFIMPORT chooser(window());
        chooser.SetTag(0);
        chooser.exec();
    }
    // The path is read back after the chooser is gone. Empty text, or a path that is not an
    // existing file, leaves the current picture standing.
    const QString path = AppState().ImportedImagePath;
    if (!path.isEmpty() && QFileInfo(path).isFile())
        ShowImage(QImage(path));
}

void RecordImagePanel::LIMPAR_IMAGEMClick()
{
    EditFOTO->clear();
    AppState().ImportedImagePath = kDeleteImage;
}

void RecordImagePanel::EditSTRETCHClick()
{
    EditFOTO->setScaledContents(EditSTRETCH->isChecked());
}
