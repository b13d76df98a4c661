/*
 * Fills a form's logo label and its municipality and phone combos. Both combos follow the same
 * order: clear, add the blank first item with nothing selected, then append the database rows
 * between the start and end calls of LlenadoCombo.
 */
#include "ui/ProcedimientosUi.h"

#include "common/Twips.h"
#include "db/ListaMunicipios.h"
#include "ui/UtilidadesUi.h"
#include "db/SqlQuery.h"

#include <QComboBox>
#include <QLabel>
#include <QPixmap>

namespace norvane::ui {

namespace {

// The first item of a cleared combo, added without selecting it.
void agregarPrimerItem(QComboBox *combo, const QVariant &dato)
{
    // Qt selects the first item added to an empty combo by itself; the index is put back to -1
    // with signals blocked, so no handler sees that passing selection. The earlier blocking state
    // is restored afterwards.
    const bool bloqueado = combo->blockSignals(true);
    combo->addItem(QString(), dato);
    combo->setCurrentIndex(-1);
    combo->blockSignals(bloqueado);
}

} // namespace

bool CentrarLogo(QLabel *imagen, QWidget *marco, const QString &logoEntidad)
{
    const QPixmap logo(logoEntidad);
    imagen->setPixmap(logo);
    if (!logo.isNull())
        imagen->resize(logo.size());
    // Dividing by 2.0 keeps the half for the rounding: a frame of 301 and a label of 100 give
    // 100.5.
    const int izquierda = static_cast<int>(RedondeoBancario((marco->width() - imagen->width()) / 2.0));
    imagen->move(izquierda, izquierda + Pixeles(90));
    return !logo.isNull();
}

void CargarComboMunicipios(QComboBox *combo, const Database &db)
{
    combo->clear();
    agregarPrimerItem(combo, QVariant(qint64(-1)));
    LlenadoCombo llenado;
    llenado.IniciarLlenadoCombo(combo);
    // toInt gives 0 for a code that is not a number.
    for (const MunicipioEnLista &m : LeerMunicipios(db))
        llenado.AgregarItemCombo(m.texto, m.codigo.trimmed().toInt());
    llenado.TerminarLlenadoCombo();
}

void CargarTelefonos(QComboBox *combo, const Database &db, const QString &codInstitucion)
{
    combo->setEnabled(true);
    combo->clear();
    agregarPrimerItem(combo, QVariant());
    SqlQuery q(db, QStringLiteral("SELECT Telefono_Institucion FROM Telefono_Institucion WHERE Cod_Institucion = ?"),
               "teléfonos de la institución");
    q.bind(codInstitucion).exec();
    LlenadoCombo llenado;
    llenado.IniciarLlenadoCombo(combo);
    while (q.next())
        llenado.AgregarItemCombo(q.value(0).toString());
    llenado.TerminarLlenadoCombo();
}

} // namespace norvane::ui
