#include "reception/ui/Campos.h"

#include "ui/CajaFecha.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace norvane::ui {

QDateEdit *CampoFecha(QWidget *padre, const char *nombre, const QString &formato)
{
    auto *d = new norvane::ui::CajaFecha(padre);
    d->setObjectName(QLatin1String(nombre));
    d->setDisplayFormat(formato);
    return d;
}

void EnMayusculas(QLineEdit *campo, std::function<void()> alEscribir)
{
    QObject::connect(campo, &QLineEdit::textEdited, campo, [campo, alEscribir](const QString &t) {
        const int cursor = campo->cursorPosition();
        campo->setText(t.toUpper());
        campo->setCursorPosition(cursor);
        if (alEscribir)
            alEscribir();
    });
}

void SoloDigitos(QLineEdit *campo)
{
    campo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), campo));
}

} // namespace norvane::ui
