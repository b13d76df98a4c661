/*
 * Keeps two combo boxes in step, so that one position stands for one institution in both. CargaIPS
 * fills them from the database; after that a pick in either goes through enPaso, which moves the
 * other list and ends in cambio. Enter in either list is handed to the action the window has set.
 */
#include "reception/ui/SelectorIps.h"

#include "db/DbError.h"
#include "reception/Instituciones.h"
#include "ui/Mensaje.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QSignalBlocker>

namespace norvane::ui {

SelectorIps::SelectorIps(QComboBox *nombres, QComboBox *codigos, QObject *parent)
    : QObject(parent), m_nombres(nombres), m_codigos(codigos)
{
    for (QComboBox *c : {m_nombres, m_codigos}) {
        c->setEditable(true);
        // Typed text never becomes an item, which would shift one list against the other.
        c->setInsertPolicy(QComboBox::NoInsert);
        c->installEventFilter(this);
    }
    connect(m_nombres, &QComboBox::currentIndexChanged, this, [this] { enPaso(m_nombres, m_codigos); });
    connect(m_codigos, &QComboBox::currentIndexChanged, this, [this] { enPaso(m_codigos, m_nombres); });
}

// If the names go to 3 while the codes are at 1, the codes are set to 3; their own signal comes
// back here, finds both at 3 and emits cambio, once for the pick.
void SelectorIps::enPaso(QComboBox *origen, QComboBox *otro)
{
    // The other list's own change finds this one already in place: no loop.
    if (otro->currentIndex() != origen->currentIndex())
        otro->setCurrentIndex(origen->currentIndex());
    else
        Q_EMIT cambio();
}

void SelectorIps::CargaIPS(const Database &db, const QString &titulo)
{
    m_nombres->setEnabled(false);
    QList<InstitucionRecepcion> lista;
    bool fallo = false;
    try {
        lista = norvane::CargaIPS(db);
    } catch (const DbError &e) {
        ManejarError(0, e.mensaje());
        fallo = true;
    }
    {
        // Clearing and refilling would signal index changes while the lists differ in length.
        // Blocked, the load never reaches enPaso or cambio.
        const QSignalBlocker b1(m_nombres);
        const QSignalBlocker b2(m_codigos);
        m_nombres->clear();
        m_codigos->clear();
        // The leading empty item puts the first institution at position 1, hence the p >= 1 test
        // in codigo().
        QStringList nombres{QString()}, codigos{QString()};
        for (const InstitucionRecepcion &i : std::as_const(lista)) {
            nombres << i.nombre;
            codigos << i.codigo;
        }
        m_nombres->addItems(nombres);
        m_codigos->addItems(codigos);
        m_nombres->setCurrentIndex(-1);
        m_codigos->setCurrentIndex(-1);
    }
    if (lista.isEmpty()) {
        if (!fallo)
            Mostrar({Icono::Critico, titulo, kMsgSinInstituciones});
        return;
    }
    m_nombres->setEnabled(true);
}

int SelectorIps::posicion() const
{
    return m_nombres->currentIndex();
}

QString SelectorIps::codigo() const
{
    const int p = posicion();
    return p >= 1 ? m_codigos->itemText(p) : QString();
}

void SelectorIps::seleccionar(int posicion)
{
    m_nombres->setCurrentIndex(posicion);
    m_codigos->setCurrentIndex(posicion);
}

bool SelectorIps::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress && m_enter) {
        const int tecla = static_cast<QKeyEvent *>(e)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            // The key is consumed even when the action does nothing, so it does not go on to the
            // dialog's default button.
            m_enter();
            return true;
        }
    }
    return QObject::eventFilter(o, e);
}

} // namespace norvane::ui
