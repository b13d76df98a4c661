#include "ui/VentanaTwips.h"

#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QPixmap>

namespace norvane::ui {

QLabel *etiqueta(const QString &texto, QWidget *padre, int izquierda, int arriba, int ancho)
{
    return en(new QLabel(texto, padre), izquierda, arriba, ancho);
}

QFrame *marco(const QString &nombre, QWidget *padre, int izquierda, int arriba, int ancho, int alto)
{
    auto *f = en(nombrar(new QFrame(padre), nombre), izquierda, arriba, ancho, alto);
    f->setFrameShape(QFrame::StyledPanel);
    return f;
}

QDateEdit *conCalendario(QDateEdit *fecha)
{
    fecha->setCalendarPopup(true);
    fecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return fecha;
}

void mostrarLogo(QLabel *imagen, const QPixmap &logo)
{
    if (!logo.isNull())
        imagen->setPixmap(logo.scaled(imagen->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

} // namespace norvane::ui
